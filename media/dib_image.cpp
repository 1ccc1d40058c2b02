/*
 * CDibImage is built around one packed block. Create lays out the header, an optional grey colour
 * table and the filled rows. The loaders free the picture and let a codec fill it through this
 * object; FinishLoad then widens 8-bit results to 24 bits, or frees the picture on failure.
 * Unlock, called by Free and FinishLoad, clears the lock pointer and row tables so they never
 * outlive the block. Draw flips the bottom-up rows through the painter's transform and, when a
 * fitting mask exists, draws an ARGB copy with see-through pixels.
 */
#include "media/dib_image.h"

#include <QPainter>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

#include "media/bmp_codec.h"
#include "media/byte_io.h"
#include "media/gif_decoder.h"
#include "media/jpeg_codec.h"

namespace {

constexpr const char* kBadBitCount = "Only 8bit & 24bit mode is supported !";

// Returns the text from the last dot on, lowercased, or empty when no dot follows the last slash.
// "dir.v2/file" gives "", "a/B.JPG" gives ".jpg".
std::string LowerExtension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string extension = path.substr(dot);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

}  // namespace

EPictureFormat PictureFormatOfName(const std::string& path) {
  const std::string extension = LowerExtension(path);
  if (extension == ".bmp") return EPictureFormat::kBmp;
  if (extension == ".jpg" || extension == ".jpeg") return EPictureFormat::kJpeg;
  if (extension == ".gif") return EPictureFormat::kGif;
  return EPictureFormat::kNone;
}

// Both limits are checked by dividing instead of multiplying, so no product can overflow. The
// width check comes first and keeps width within int32 for the cast.
bool FitsAs24BitPicture(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaxPictureBytes / height &&
         DibStride(static_cast<int32_t>(width), 24) <= kMaxPictureBytes / height;
}

CDibImage::CDibImage() = default;

CDibImage::CDibImage(int width, int height, int bitCount, uint8_t fill) {
  Create(width, height, bitCount, fill);
}

CDibImage::~CDibImage() = default;

CDibImage::CDibImage(CDibImage&& other) noexcept { *this = std::move(other); }

CDibImage& CDibImage::operator=(CDibImage&& other) noexcept {
  // Without this check, Free would destroy the very data about to be taken over.
  if (&other == this) return *this;
  Free();
  m_message = std::move(other.m_message);
  m_transparent = other.m_transparent;
  m_memory = std::move(other.m_memory);
  m_memorySize = other.m_memorySize;
  m_width = other.m_width;
  m_height = other.m_height;
  m_stride = other.m_stride;
  m_bitCount = other.m_bitCount;
  m_colorCount = other.m_colorCount;
  m_loaded = other.m_loaded;
  m_path = std::move(other.m_path);
  m_mask = std::move(other.m_mask);
  // other is left empty. The lock pointer and row tables are not carried over: Free above already
  // cleared ours through Unlock.
  other.Free();
  return *this;
}

void CDibImage::Free() {
  Unlock();
  m_memory.reset();
  m_memorySize = 0;
  m_width = m_height = m_stride = m_bitCount = m_colorCount = 0;
  m_loaded = 0;
  m_transparent = 0;
  m_mask.reset();
}

int CDibImage::Create(int width, int height, int bitCount, uint8_t fill) {
  Free();
  if (bitCount != 8 && bitCount != 24) {
    m_message = kBadBitCount;
    return 0;
  }
  if (width <= 0 || height <= 0 || width > kMaxPictureBytes / height) {
    m_message = kInsufficientMemory;
    return 0;
  }
  const int64_t stride = DibStride(width, bitCount);
  if (stride > kMaxPictureBytes / height) {
    m_message = kInsufficientMemory;
    return 0;
  }
  // With rows padded to four bytes, 24-bit 10 × 2 gets stride 32 and size 40 + 64 = 104. At 8 bits
  // it gets stride 12 and size 40 + 1024 + 24 = 1088.
  const size_t tableSize = bitCount == 8 ? kDibColorTableSize : 0;
  const size_t imageSize = static_cast<size_t>(stride) * static_cast<size_t>(height);
  const size_t size = kDibHeaderSize + tableSize + imageSize;
  // Every byte is written below: header, table, then the rows with fill.
  m_memory.reset(new (std::nothrow) uint8_t[size]);
  if (m_memory == nullptr) {
    m_message = kInsufficientMemory;
    return 0;
  }
  m_memorySize = size;
  BitmapInfoHeader format;
  format.width = width;
  format.height = height;
  format.bitCount = static_cast<uint16_t>(bitCount);
  format.sizeImage = static_cast<uint32_t>(imageSize);
  // clrUsed 256 marks the full table that follows the header; a 24-bit picture has none.
  format.clrUsed = bitCount == 8 ? 256 : 0;
  uint8_t* header = m_memory.get();
  const auto headerBytes = format.ToBytes();
  std::copy(headerBytes.begin(), headerBytes.end(), header);
  if (bitCount == 8) {
    uint8_t* table = header + kDibHeaderSize;
    for (int i = 0; i < 256; ++i) {
      table[i * 4 + 0] = table[i * 4 + 1] = table[i * 4 + 2] = static_cast<uint8_t>(i);
      table[i * 4 + 3] = 0;
    }
  }
  std::memset(header + kDibHeaderSize + tableSize, fill, imageSize);
  m_width = width;
  m_height = height;
  m_stride = static_cast<int>(stride);
  m_bitCount = bitCount;
  m_colorCount = bitCount == 8 ? 256 : 0;
  m_loaded = 1;
  return 1;
}

uint8_t* CDibImage::ColorTable() {
  return m_bitCount == 8 && m_memory ? m_memory.get() + kDibHeaderSize : nullptr;
}

const uint8_t* CDibImage::ColorTable() const {
  return m_bitCount == 8 && m_memory ? m_memory.get() + kDibHeaderSize : nullptr;
}

uint8_t* CDibImage::Bits() {
  if (!m_memory) return nullptr;
  // Rows start right after the header, or after the 1024-byte table for 8-bit pictures.
  return m_memory.get() + kDibHeaderSize + (m_bitCount == 8 ? kDibColorTableSize : 0);
}

const uint8_t* CDibImage::Bits() const { return const_cast<CDibImage*>(this)->Bits(); }

uint8_t* CDibImage::LockBits() {
  m_locked = Bits();
  return m_locked;
}

// The table is built once and reused until Unlock empties it. Entry y points at memory row
// height-1-y, so for height 3, entry 0 is memory row 2, the top row.
uint8_t** CDibImage::RowTable(int bitCount, std::vector<uint8_t*>& table) {
  if (m_bitCount != bitCount || !m_memory) return nullptr;
  uint8_t* bits = LockBits();
  if (table.empty()) {
    table.resize(static_cast<size_t>(m_height));
    for (int y = 0; y < m_height; ++y) {
      table[static_cast<size_t>(y)] = bits + static_cast<size_t>(m_height - 1 - y) * m_stride;
    }
  }
  return table.data();
}

uint8_t** CDibImage::GetRows8() { return RowTable(8, m_rows8); }
uint8_t** CDibImage::GetRows24() { return RowTable(24, m_rows24); }

void CDibImage::Unlock() {
  m_locked = nullptr;
  m_rows8 = {};
  m_rows24 = {};
}

int CDibImage::CopyFrom(const CDibImage& other) {
  // Copying into itself changes nothing and returns the current loaded state.
  if (&other == this) return m_loaded;
  if (other.IsEmpty()) {
    Free();
    return 0;
  }
  if (!Create(other.m_width, other.m_height, other.m_bitCount)) return 0;
  // Create made a block of exactly the same size, so the whole block, header and colour table
  // included, is overwritten with other's bytes.
  std::memcpy(m_memory.get(), other.m_memory.get(), m_memorySize);
  if (other.m_mask) {
    auto mask = std::make_unique<CDibImage>();
    // A mask that cannot be copied frees the whole picture, so no half-made copy is left.
    if (!mask->CopyFrom(*other.m_mask)) {
      m_message = kInsufficientMemory;
      Free();
      return 0;
    }
    SetMask(std::move(mask), other.m_transparent);
  }
  m_path = other.m_path;
  m_loaded = 1;
  return 1;
}

void CDibImage::SetMask(std::unique_ptr<CDibImage> mask, int transparent) {
  m_mask = std::move(mask);
  m_transparent = m_mask ? transparent : 0;
}

void CDibImage::ConvertTo24() {
  // Moving into source leaves this empty, and Create rebuilds it at 24 bits. If Create fails, the
  // 8-bit pixels go with source and this stays freed, carrying Create's message.
  CDibImage source(std::move(*this));
  m_message = source.m_message;
  m_path = source.m_path;
  if (!Create(source.m_width, source.m_height, 24)) return;
  const uint8_t* table = source.ColorTable();
  const uint8_t* from = source.Bits();
  uint8_t* to = Bits();
  for (int y = 0; y < m_height; ++y) {
    const uint8_t* in = from + static_cast<size_t>(y) * source.m_stride;
    uint8_t* out = to + static_cast<size_t>(y) * m_stride;
    for (int x = 0; x < m_width; ++x) {
      // Each index selects its 4-byte table entry, whose first three bytes are copied as blue,
      // green, red.
      const uint8_t* entry = table + in[x] * 4;
      out[x * 3 + 0] = entry[0];
      out[x * 3 + 1] = entry[1];
      out[x * 3 + 2] = entry[2];
    }
  }
}

int CDibImage::FinishLoad(int result) {
  Unlock();
  // Only a successful 8-bit load is widened. The result drops to 0 if the widening could not
  // create the 24-bit picture.
  if (result && m_bitCount == 8) {
    ConvertTo24();
    result = m_bitCount == 24;
  }
  // Free leaves m_message and m_path alone, so a codec's error text survives a failed load.
  if (!result) Free();
  m_loaded = result;
  return result;
}

int CDibImage::LoadFrom(IByteReader& reader, EPictureFormat format) {
  Free();
  m_message.clear();
  switch (format) {
    case EPictureFormat::kBmp:
      return FinishLoad(CBmpCodec(*this).Load(reader));
    case EPictureFormat::kJpeg:
      return FinishLoad(CJpegCodec(*this).Load(reader));
    case EPictureFormat::kGif:
      return FinishLoad(CGifDecoder(*this).Load(reader));
    case EPictureFormat::kNone:
      break;
  }
  return FinishLoad(0);
}

int CDibImage::LoadMemory(const void* data, size_t size, EPictureFormat format) {
  CMemoryByteReader reader(data, size);
  return LoadFrom(reader, format);
}

int CDibImage::LoadFile(const std::string& path) {
  // Set before Free, which leaves m_path alone, so the path is in place while the codec loads.
  m_path = path;
  Free();
  m_message.clear();
  switch (PictureFormatOfName(path)) {
    case EPictureFormat::kBmp:
      return FinishLoad(CBmpCodec(*this).Load());
    case EPictureFormat::kJpeg:
      return FinishLoad(CJpegCodec(*this).Load());
    case EPictureFormat::kGif:
      return FinishLoad(CGifDecoder(*this).LoadFile());
    case EPictureFormat::kNone:
      break;
  }
  return FinishLoad(0);
}

int CDibImage::SaveFile(const std::string& path) {
  m_path = path;
  switch (PictureFormatOfName(path)) {
    case EPictureFormat::kBmp:
      return CBmpCodec(*this).Save();
    case EPictureFormat::kJpeg:
      return CJpegCodec(*this).SaveFile();
    default:
      return 0;
  }
}

QImage CDibImage::BottomUpView() const {
  if (IsEmpty()) return {};
  // 24-bit rows map straight to Format_BGR888 with the DIB stride. The view shares the block, so
  // it is only good while the block lives.
  if (m_bitCount == 24) return QImage(Bits(), m_width, m_height, m_stride, QImage::Format_BGR888);
  QImage view(Bits(), m_width, m_height, m_stride, QImage::Format_Indexed8);
  QList<QRgb> colors(256);
  const uint8_t* table = ColorTable();
  // Table entries are blue, green, red, so qRgb takes them in reverse order.
  for (int i = 0; i < 256; ++i) colors[i] = qRgb(table[i * 4 + 2], table[i * 4 + 1], table[i * 4]);
  view.setColorTable(colors);
  return view;
}

void CDibImage::Draw(int srcLeft, int srcTop, int srcRight, int srcBottom, int dstLeft, int dstTop,
                     int dstRight, int dstBottom, QPainter& painter) const {
  if (IsEmpty()) return;
  const int srcWidth = srcRight - srcLeft;
  const int srcHeight = srcBottom - srcTop;
  const int dstWidth = dstRight - dstLeft;
  const int dstHeight = dstBottom - dstTop;
  if (srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0) return;
  // The part of the source that lies on the picture, in memory rows (row 0 at
  // the bottom), the same coordinates the source rectangle is given in.
  const QRect part = QRect(srcLeft, srcTop, srcWidth, srcHeight) & QRect(0, 0, m_width, m_height);
  // Source (-5, 0) to (20, 10) on a 15 × 8 picture gives part (0, 0), 15 × 8.
  if (part.isEmpty()) return;

  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  // Source rows count upwards, the painter's downwards: the source's bottom
  // edge lands on the destination's bottom edge.
  painter.translate(dstLeft, dstBottom);
  // Trace: a point at memory row y maps to dstBottom - (y - srcTop) × dstHeight / srcHeight. So
  // row srcTop meets dstBottom and row srcBottom meets dstTop.
  painter.scale(static_cast<qreal>(dstWidth) / srcWidth, -static_cast<qreal>(dstHeight) / srcHeight);
  painter.translate(-srcLeft, -srcTop);
  // The mask is used only when the flag is set and the mask has the picture's size; otherwise the
  // plain view is drawn.
  if (m_transparent && m_mask && m_mask->m_width == m_width && m_mask->m_height == m_height) {
    // Opaque where the mask is 0, see-through where it is 255.
    QImage masked(part.width(), part.height(), QImage::Format_ARGB32_Premultiplied);
    const uint8_t* bits = Bits();
    const uint8_t* maskBits = m_mask->Bits();
    for (int y = 0; y < part.height(); ++y) {
      const size_t row = static_cast<size_t>(part.y() + y);
      const uint8_t* pixel = bits + row * m_stride + part.x() * 3;
      const uint8_t* maskRow = maskBits + row * m_mask->m_stride + part.x();
      auto* out = reinterpret_cast<QRgb*>(masked.scanLine(y));
      for (int x = 0; x < part.width(); ++x, pixel += 3) {
        // A see-through pixel is 0, fully clear in premultiplied ARGB, so SourceOver leaves the
        // painter's pixel beneath it.
        out[x] = maskRow[x] != 0 ? 0u : qRgb(pixel[2], pixel[1], pixel[0]);
      }
    }
    // masked already holds just the part, so it is drawn whole into part's rectangle.
    painter.drawImage(QRectF(part), masked);
  } else {
    // Source and target rectangles are both part, in memory-row coordinates; the transform does
    // the flip and the stretch.
    painter.drawImage(QRectF(part), BottomUpView(), QRectF(part));
  }
  painter.restore();
}
