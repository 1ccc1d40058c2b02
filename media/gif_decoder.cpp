#include "media/gif_decoder.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <memory>

#include "media/byte_io.h"
#include "media/dib_image.h"
#include "media/little_endian.h"

namespace {

// A GIF larger than this is not read (its pictures could not be held anyway).
constexpr uint64_t kMaxGifBytes = uint64_t{256} << 20;
constexpr int kMaxCodeBits = 12;
constexpr int kTableSize = 1 << kMaxCodeBits;
// Red 190, green 250, blue 200: what the image leaves uncovered.
constexpr uint8_t kFillBgr[3] = {200, 250, 190};

// The data sub-blocks of an image as one bit stream, least significant bit
// first. It ends at the zero-length terminator or at the end of the data.
class CLzwBitReader {
 public:
  CLzwBitReader(const std::vector<uint8_t>& stream, size_t position)
      : m_stream(stream), m_position(position) {}

  // The next code of the given size; false when the data ends.
  bool Read(int size, int& code) {
    while (m_bits < size) {
      int byte = 0;
      if (!NextByte(byte)) return false;
      m_buffer |= static_cast<uint32_t>(byte) << m_bits;
      m_bits += 8;
    }
    code = static_cast<int>(m_buffer & ((1u << size) - 1));
    m_buffer >>= size;
    m_bits -= size;
    return true;
  }

 private:
  bool NextByte(int& byte) {
    if (m_ended) return false;
    if (m_left == 0) {
      if (m_position >= m_stream.size() || m_stream[m_position] == 0) {
        m_ended = true;
        return false;
      }
      m_left = m_stream[m_position++];
    }
    if (m_position >= m_stream.size()) {
      m_ended = true;
      return false;
    }
    byte = m_stream[m_position++];
    --m_left;
    return true;
  }

  const std::vector<uint8_t>& m_stream;
  size_t m_position;
  size_t m_left = 0;
  uint32_t m_buffer = 0;
  int m_bits = 0;
  bool m_ended = false;
};

// Where the decoded indexes go: row by row (in interlace order when asked),
// each pixel onto the owner and the mask at its place on the logical screen.
class CGifPixelSink {
 public:
  CGifPixelSink(int left, int top, int width, int height, bool interlaced, uint8_t** pictureRows,
                uint8_t** maskRows, int screenWidth, int screenHeight, const uint8_t* table,
                bool transparent, uint8_t transparentIndex)
      : m_left(left), m_top(top), m_width(width), m_height(height), m_interlaced(interlaced),
        m_pictureRows(pictureRows), m_maskRows(maskRows), m_screenWidth(screenWidth),
        m_screenHeight(screenHeight), m_table(table), m_transparent(transparent),
        m_transparentIndex(transparentIndex) {}

  bool Full() const { return m_done; }

  void Put(uint8_t index) {
    if (m_done) return;
    const int x = m_left + m_x;
    const int y = m_top + m_y;
    if (x < m_screenWidth && y < m_screenHeight && !(m_transparent && index == m_transparentIndex)) {
      uint8_t* pixel = m_pictureRows[y] + x * 3;
      const uint8_t* rgb = m_table + index * 3;
      pixel[0] = rgb[2];
      pixel[1] = rgb[1];
      pixel[2] = rgb[0];
      m_maskRows[y][x] = 0;
    }
    if (++m_x == m_width) NextRow();
  }

 private:
  void NextRow() {
    static constexpr int kStart[4] = {0, 4, 2, 1};
    static constexpr int kStep[4] = {8, 8, 4, 2};
    m_x = 0;
    if (!m_interlaced) {
      m_done = ++m_y >= m_height;
      return;
    }
    m_y += kStep[m_pass];
    while (m_y >= m_height) {
      if (++m_pass == 4) {
        m_done = true;
        return;
      }
      m_y = kStart[m_pass];
    }
  }

  int m_left, m_top, m_width, m_height;
  bool m_interlaced;
  uint8_t** m_pictureRows;
  uint8_t** m_maskRows;
  int m_screenWidth, m_screenHeight;
  const uint8_t* m_table;
  bool m_transparent;
  uint8_t m_transparentIndex;
  int m_x = 0;
  int m_y = 0;
  int m_pass = 0;
  bool m_done = false;
};

// LZW of the GIF kind: a clear code resets the table, codes grow from the
// minimum size + 1 up to 12 bits, and a code may name the entry being made
// (the previous string plus its own first byte). A code beyond that entry, or
// a non-literal first code after a clear, is corrupt. Pixels are written as
// decoded; data that ends early leaves the rest of the image uncovered.
bool DecodeLzw(CLzwBitReader& bits, int minimumCodeSize, CGifPixelSink& sink) {
  const int clear = 1 << minimumCodeSize;
  const int end = clear + 1;
  std::array<uint16_t, kTableSize> prefix{};
  std::array<uint8_t, kTableSize> suffix{};
  std::array<uint8_t, kTableSize> first{};
  std::array<uint8_t, kTableSize> string{};
  for (int i = 0; i < clear; ++i) suffix[i] = first[i] = static_cast<uint8_t>(i);
  int next = clear + 2;
  int codeSize = minimumCodeSize + 1;
  int previous = -1;
  int code = 0;
  while (!sink.Full() && bits.Read(codeSize, code)) {
    if (code == clear) {
      next = clear + 2;
      codeSize = minimumCodeSize + 1;
      previous = -1;
      continue;
    }
    if (code == end) break;
    if (previous < 0) {
      if (code > clear) return false;
      sink.Put(static_cast<uint8_t>(code));
      previous = code;
      continue;
    }
    if (code > next || (code == next && next == kTableSize)) return false;
    const uint8_t head = code < next ? first[code] : first[previous];
    if (next < kTableSize) {
      prefix[next] = static_cast<uint16_t>(previous);
      suffix[next] = head;
      first[next] = first[previous];
      ++next;
      if (next == (1 << codeSize) && codeSize < kMaxCodeBits) ++codeSize;
    }
    // Entries only point at earlier ones, so the walk ends within the table.
    size_t length = 0;
    for (int walk = code; ; walk = prefix[walk]) {
      string[length++] = suffix[walk];
      if (walk < clear) break;
    }
    while (length > 0 && !sink.Full()) sink.Put(string[--length]);
    previous = code;
  }
  return true;
}

}  // namespace

int CGifDecoder::LoadFile() {
  CFileByteReader reader;
  if (!reader.Open(m_owner.Path())) return 0;
  return Load(reader);
}

int CGifDecoder::Load(IByteReader& reader) {
  m_stream.clear();
  m_position = 0;
  m_transparent = false;
  m_transparentIndex = 0;
  char signature[6];
  if (reader.Read(signature, 6) != 6) return 0;
  const std::string_view magic(signature, 6);
  if (magic != "GIF87a" && magic != "GIF89a") return 0;
  const uint64_t size = reader.Remaining();
  if (size > kMaxGifBytes) return 0;
  m_stream.resize(static_cast<size_t>(size));
  m_stream.resize(reader.Read(m_stream.data(), m_stream.size()));
  const int result = Decode();
  m_stream = {};
  return result;
}

bool CGifDecoder::ReadColorTable(int flags, ColorTable& table) {
  table.assign(256 * 3, 0);
  if ((flags & 0x80) == 0) return false;
  const size_t bytes = (size_t{2} << (flags & 7)) * 3;
  if (bytes > m_stream.size() - m_position) return false;
  std::copy_n(m_stream.begin() + static_cast<ptrdiff_t>(m_position), bytes, table.begin());
  m_position += bytes;
  return true;
}

int CGifDecoder::Decode() {
  if (m_stream.size() < 7) return 0;
  m_screenWidth = GetLe16(&m_stream[0]);
  m_screenHeight = GetLe16(&m_stream[2]);
  const int flags = m_stream[4];
  m_position = 7;
  if (m_screenWidth == 0 || m_screenHeight == 0) return 0;
  if (!ReadColorTable(flags, m_globalTable) && (flags & 0x80) != 0) return 0;  // table cut off

  while (m_position < m_stream.size()) {
    const uint8_t block = m_stream[m_position++];
    if (block == 0x00) continue;
    if (block == 0x2C) return DecodeImage();
    if (block != 0x21 || m_position >= m_stream.size()) return 0;
    const uint8_t label = m_stream[m_position++];
    if (label == 0xF9) ReadGraphicControl();
    if (!SkipSubBlocks()) return 0;
  }
  return 0;
}

void CGifDecoder::ReadGraphicControl() {
  // Its first sub-block: packed flags, delay (2 bytes), transparent index.
  if (m_position + 5 > m_stream.size() || m_stream[m_position] < 4) return;
  m_transparent = (m_stream[m_position + 1] & 1) != 0;
  m_transparentIndex = m_stream[m_position + 4];
}

bool CGifDecoder::SkipSubBlocks() {
  while (m_position < m_stream.size()) {
    const size_t length = m_stream[m_position++];
    if (length == 0) return true;
    if (length > m_stream.size() - m_position) return false;
    m_position += length;
  }
  return false;
}

int CGifDecoder::DecodeImage() {
  if (m_stream.size() - m_position < 9) return 0;
  const uint8_t* descriptor = &m_stream[m_position];
  const int left = GetLe16(descriptor);
  const int top = GetLe16(descriptor + 2);
  const int width = GetLe16(descriptor + 4);
  const int height = GetLe16(descriptor + 6);
  const int flags = descriptor[8];
  m_position += 9;
  if (width == 0 || height == 0) return 0;
  ColorTable localTable;
  const bool hasLocalTable = ReadColorTable(flags, localTable);
  if ((flags & 0x80) != 0 && !hasLocalTable) return 0;
  // Without any table every index shows black.
  const uint8_t* table = hasLocalTable ? localTable.data() : m_globalTable.data();
  if (m_position >= m_stream.size()) return 0;
  const int minimumCodeSize = m_stream[m_position++];
  if (minimumCodeSize < 1 || minimumCodeSize > 8) return 0;

  if (!m_owner.Create(m_screenWidth, m_screenHeight, 24)) return 0;
  auto mask = std::make_unique<CDibImage>();
  if (!mask->Create(m_screenWidth, m_screenHeight, 8, 255)) {
    m_owner.SetMessage(mask->Message());
    return 0;
  }
  uint8_t* bits = m_owner.Bits();
  for (size_t row = 0; row < static_cast<size_t>(m_screenHeight); ++row) {
    uint8_t* pixel = bits + row * static_cast<size_t>(m_owner.Stride());
    for (int x = 0; x < m_screenWidth; ++x, pixel += 3) std::copy_n(kFillBgr, 3, pixel);
  }
  CGifPixelSink sink(left, top, width, height, (flags & 0x40) != 0, m_owner.GetRows24(),
                     mask->GetRows8(), m_screenWidth, m_screenHeight, table, m_transparent,
                     m_transparentIndex);
  CLzwBitReader codes(m_stream, m_position);
  const bool decoded = DecodeLzw(codes, minimumCodeSize, sink);
  m_owner.Unlock();
  mask->Unlock();
  if (!decoded) return 0;
  m_owner.SetMask(std::move(mask), m_transparent ? 1 : 0);
  return 1;
}
