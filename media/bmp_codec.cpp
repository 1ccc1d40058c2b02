/*
 * Loads BMP pictures from a file or any IByteReader into the CDibImage it was built for, and saves
 * them. Load checks the file header, the DIB header, the optional bit-field masks and the colour
 * table. It then skips to the pixel offset, checks the size and creates the picture. ReadRows or
 * ReadRows32 fills it, in bottom-up row order whatever the file's order. Save writes a 14-byte
 * file header followed by the picture's memory block. Every failure goes through Fail, which
 * stores a message in the picture and returns 0.
 */
#include "media/bmp_codec.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "media/byte_io.h"
#include "media/dib_image.h"
#include "media/little_endian.h"

namespace {

constexpr int kFileHeaderSize = 14;
constexpr uint32_t kBmpV4HeaderSize = 108;
constexpr uint32_t kBmpV5HeaderSize = 124;
constexpr uint32_t kBmpBitFields = 3;
constexpr const char* kNoFile = "File not found !";
constexpr const char* kBadFileHeader = "BMPHEADER read Error !";
constexpr const char* kNotBmp = "Invalid BMP file !";
constexpr const char* kBadInfoHeader = "BmpInfoHeader read error!";
constexpr const char* kBadDibFormat = "Unsupported DIB format!";
constexpr const char* kBadColorFormat = "Unsupported Color format!";
constexpr const char* kShortFile = "Can not read file !";
constexpr const char* kNothingToSave = "No Image to Save !";
constexpr const char* kCannotCreate = "File creation error!";

bool ReadExactly(IByteReader& reader, void* buffer, size_t size) {
  return reader.Read(buffer, size) == size;
}

}  // namespace

int CBmpCodec::Fail(const char* message) {
  m_picture.SetMessage(message);
  return 0;
}

int CBmpCodec::Load() {
  CFileByteReader reader;
  if (!reader.Open(m_picture.Path())) return Fail(kNoFile);
  return Load(reader);
}

int CBmpCodec::Load(IByteReader& reader) {
  uint8_t fileHeader[kFileHeaderSize];
  if (!ReadExactly(reader, fileHeader, sizeof fileHeader)) return Fail(kBadFileHeader);
  // 0x4D42 is "BM" read little-endian; the pixel data's offset sits at byte 10.
  if (GetLe16(fileHeader) != 0x4D42) return Fail(kNotBmp);
  const uint32_t offBits = GetLe32(fileHeader + 10);

  uint8_t infoBytes[kDibHeaderSize];
  if (!ReadExactly(reader, infoBytes, sizeof infoBytes)) return Fail(kBadInfoHeader);
  const std::optional<BitmapInfoHeader> info = BitmapInfoHeader::FromBytes(infoBytes);
  if (!info) return Fail(kBadDibFormat);
  const int bitCount = info->bitCount;
  // 32-bit pictures (blue, green, red, an unused or alpha byte) come with
  // the plain header or the V4/V5 one, their channels in place or named by
  // bit fields in that order; they load as 24-bit pictures.
  const bool thirtyTwo = bitCount == 32;
  const bool plainHeader = info->size == BitmapInfoHeader::kBytes;
  const bool wideHeader = thirtyTwo && (info->size == kBmpV4HeaderSize || info->size == kBmpV5HeaderSize);
  const bool bitFields = thirtyTwo && info->compression == kBmpBitFields;
  // Any header size other than the plain one is accepted only for 32-bit pictures, so a 24-bit
  // file with a V4 header is refused, as is any compression other than RGB or 32-bit bit fields.
  if ((!plainHeader && !wideHeader) || (info->compression != kCompressionRgb && !bitFields)) return Fail(kBadDibFormat);
  uint64_t extra = 0;  // header bytes read past the plain header
  // Both the bit-fields layout and the V4/V5 headers keep three 32-bit masks right after the plain
  // header. Only their bit-fields form must name red, green and blue in place.
  if (bitFields || wideHeader) {
    uint8_t masks[12];
    if (!ReadExactly(reader, masks, sizeof masks)) return Fail(kBadInfoHeader);
    extra = sizeof masks;
    if (bitFields && (GetLe32(masks) != 0x00FF0000u || GetLe32(masks + 4) != 0x0000FF00u ||
                      GetLe32(masks + 8) != 0x000000FFu))
      return Fail(kBadColorFormat);
  }
  const int32_t width = info->width;
  const int32_t rawHeight = info->height;
  if (bitCount != 8 && bitCount != 24 && !thirtyTwo) return Fail(kBadColorFormat);
  // INT32_MIN is refused because it cannot be negated into a positive height.
  if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) return Fail(kNotBmp);
  const bool topDown = rawHeight < 0;
  const int32_t height = topDown ? -rawHeight : rawHeight;

  // An 8-bit file holds biClrUsed colours (0: all 256).
  uint32_t colors = 0;
  if (bitCount == 8) {
    colors = info->clrUsed;
    if (colors == 0) colors = 256;
    if (colors > 256) return Fail(kNotBmp);
  }
  uint8_t table[kDibColorTableSize] = {};
  // For 24- and 32-bit files colors is 0, so this reads nothing and succeeds; a 16-colour file
  // reads 64 bytes.
  if (!ReadExactly(reader, table, colors * 4)) return Fail(kShortFile);
  // Whatever lies between the bytes read so far and offBits, such as the rest of a V4 or V5
  // header, is skipped. An offset pointing inside what was already read is refused.
  const uint64_t consumed = kFileHeaderSize + kDibHeaderSize + extra + colors * 4;
  if (offBits < consumed) return Fail(kNotBmp);
  if (!reader.Skip(offBits - consumed)) return Fail(kShortFile);

  // The picture becomes 24-bit once loaded: it has to fit at that size.
  if (!FitsAs24BitPicture(width, height)) return Fail(kInsufficientMemory);
  const int64_t stride = DibStride(width, bitCount);
  // Checked before Create, so a truncated file fails without allocating a picture of the claimed
  // size.
  if (static_cast<uint64_t>(stride) * static_cast<uint64_t>(height) > reader.Remaining()) {
    return Fail(kShortFile);
  }
  if (!m_picture.Create(width, height, thirtyTwo ? 24 : bitCount, 0)) return 0;
  // The whole table is copied; entries past colors stay zero from the initialiser.
  if (bitCount == 8) std::memcpy(m_picture.ColorTable(), table, sizeof table);
  return thirtyTwo ? ReadRows32(reader, topDown) : ReadRows(reader, topDown);
}

int CBmpCodec::ReadRows32(IByteReader& reader, bool topDown) {
  uint8_t* bits = m_picture.Bits();
  const size_t stride = static_cast<size_t>(m_picture.Stride());
  const size_t width = static_cast<size_t>(m_picture.Width());
  const size_t height = static_cast<size_t>(m_picture.Height());
  std::vector<uint8_t> row(width * 4);
  for (size_t y = 0; y < height; ++y) {
    if (!ReadExactly(reader, row.data(), row.size())) return Fail(kShortFile);
    // The picture is kept bottom-up, so row y of a top-down file lands at height - 1 - y.
    uint8_t* out = bits + (topDown ? height - 1 - y : y) * stride;
    // Keeps blue, green and red of each 4-byte pixel. A 32-bit row is always a multiple of 4
    // bytes, so the file has no row padding to skip.
    for (size_t x = 0; x < width; ++x) std::memcpy(out + x * 3, row.data() + x * 4, 3);
  }
  return 1;
}

int CBmpCodec::ReadRows(IByteReader& reader, bool topDown) {
  uint8_t* bits = m_picture.Bits();
  const size_t stride = static_cast<size_t>(m_picture.Stride());
  const size_t height = static_cast<size_t>(m_picture.Height());
  // Bottom-up rows are already in the picture's order and go in with one read of stride × height
  // bytes.
  if (!topDown) {
    if (!ReadExactly(reader, bits, stride * height)) return Fail(kShortFile);
    return 1;
  }
  for (size_t y = 0; y < height; ++y) {
    if (!ReadExactly(reader, bits + (height - 1 - y) * stride, stride)) return Fail(kShortFile);
  }
  return 1;
}

int CBmpCodec::Save() {
  if (m_picture.IsEmpty()) return Fail(kNothingToSave);
  CFileByteWriter writer;
  if (!writer.Create(m_picture.Path())) return Fail(kCannotCreate);
  // Close is part of success because buffered bytes are only known to be written once fclose
  // succeeds.
  const bool written = Save(writer) && writer.Close();
  if (!written) {
    // Needed when Save(writer) failed and short-circuited the first Close; the file must be closed
    // before it is removed.
    writer.Close();
    std::remove(m_picture.Path().c_str());
    return Fail(kCannotCreate);
  }
  return 1;
}

int CBmpCodec::Save(IByteWriter& writer) {
  if (m_picture.IsEmpty()) return Fail(kNothingToSave);
  const uint32_t headers = kFileHeaderSize + kDibHeaderSize +
                           (m_picture.BitCount() == 8 ? kDibColorTableSize : 0);
  const size_t imageSize = static_cast<size_t>(m_picture.Stride()) * m_picture.Height();
  uint8_t fileHeader[kFileHeaderSize] = {};
  PutLe16(fileHeader, 0x4D42);
  // The file-size field counts the headers plus the pixel bytes. The pixel offset counts the file
  // header, the DIB header and, for 8-bit pictures, the full colour table.
  PutLe32(fileHeader + 2, static_cast<uint32_t>(imageSize + headers));
  PutLe32(fileHeader + 10, headers);
  if (!writer.Write(fileHeader, sizeof fileHeader) ||
      !writer.Write(m_picture.Memory(), m_picture.MemorySize())) {
    return Fail(kCannotCreate);
  }
  return 1;
}
