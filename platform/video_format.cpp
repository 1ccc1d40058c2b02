/*
 * Converts BITMAPINFOHEADER records to and from their 40-byte little-endian stored form and
 * computes DIB row and picture sizes. ToBytes and FromBytes must keep the same field offsets, and
 * Rgb24Format fills sizeImage through DibImageBytes, which uses DibStride.
 */
#include "platform/video_format.h"


namespace {

// Least significant byte first, whatever the host's byte order.
void Put16(uint8_t* p, uint16_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
}
void Put32(uint8_t* p, uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

std::array<uint8_t, BitmapInfoHeader::kBytes> BitmapInfoHeader::ToBytes() const {
  std::array<uint8_t, kBytes> bytes{};
  uint8_t* p = bytes.data();
  Put32(p + 0, size);
  // Signed fields pass through uint32_t unchanged bit for bit, and FromBytes casts them back.
  Put32(p + 4, static_cast<uint32_t>(width));
  Put32(p + 8, static_cast<uint32_t>(height));
  Put16(p + 12, planes);
  Put16(p + 14, bitCount);
  Put32(p + 16, compression);
  Put32(p + 20, sizeImage);
  Put32(p + 24, static_cast<uint32_t>(xPelsPerMeter));
  Put32(p + 28, static_cast<uint32_t>(yPelsPerMeter));
  Put32(p + 32, clrUsed);
  Put32(p + 36, clrImportant);
  return bytes;
}

std::optional<BitmapInfoHeader> BitmapInfoHeader::FromBytes(std::span<const uint8_t> bytes) {
  if (bytes.size() < kBytes) return std::nullopt;
  const uint8_t* p = bytes.data();
  BitmapInfoHeader header;
  header.size = Get32(p + 0);
  // A record may announce more than 40 bytes; only 40 are read, and size keeps the announced
  // value.
  if (header.size < kBytes) return std::nullopt;
  header.width = static_cast<int32_t>(Get32(p + 4));
  header.height = static_cast<int32_t>(Get32(p + 8));
  header.planes = Get16(p + 12);
  header.bitCount = Get16(p + 14);
  header.compression = Get32(p + 16);
  header.sizeImage = Get32(p + 20);
  header.xPelsPerMeter = static_cast<int32_t>(Get32(p + 24));
  header.yPelsPerMeter = static_cast<int32_t>(Get32(p + 28));
  header.clrUsed = Get32(p + 32);
  header.clrImportant = Get32(p + 36);
  return header;
}

uint32_t DibStride(int32_t width, int bitCount) {
  // Negative widths count as zero. Example: width 3 at 24 bits is 72 bits, rounded up to 96 bits,
  // giving 12 bytes.
  const uint64_t bits = static_cast<uint64_t>(width < 0 ? 0 : width) * static_cast<uint64_t>(bitCount);
  return static_cast<uint32_t>(((bits + 31) / 32) * 4);
}

uint32_t DibImageBytes(const BitmapInfoHeader& format) {
  // Top-down pictures count by magnitude: height -2, width 3 gives 2 × 12 = 24 bytes.
  const int64_t rows = format.height < 0 ? -static_cast<int64_t>(format.height) : format.height;
  return static_cast<uint32_t>(DibStride(format.width, format.bitCount) * static_cast<uint64_t>(rows));
}

BitmapInfoHeader Rgb24Format(int32_t width, int32_t height) {
  BitmapInfoHeader format;
  format.width = width;
  format.height = height;
  // This must come after width and height are set; the other fields keep the 24-bit uncompressed
  // defaults.
  format.sizeImage = DibImageBytes(format);
  return format;
}
