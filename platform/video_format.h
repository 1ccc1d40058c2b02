#pragma once
// The picture format record every video codec and AVI stream header uses: the
// 40-byte BITMAPINFOHEADER layout (little-endian), and the FOURCC codes that
// name codecs and compressions.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

// Four characters packed as the AVI and codec files store them: the first
// character in the lowest byte.
constexpr uint32_t MakeFourCC(char a, char b, char c, char d) {
  return static_cast<uint32_t>(static_cast<uint8_t>(a)) |
         (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
         (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}

inline constexpr uint32_t kFourCCXvid = MakeFourCC('X', 'V', 'I', 'D');
// The codec type of video compressors and decompressors.
inline constexpr uint32_t kCodecTypeVideo = MakeFourCC('v', 'i', 'd', 'c');
// biCompression of uncompressed RGB pictures.
inline constexpr uint32_t kCompressionRgb = 0;

struct BitmapInfoHeader {
  static constexpr uint32_t kBytes = 40;

  uint32_t size = kBytes;
  int32_t width = 0;
  int32_t height = 0;  // positive: rows stored bottom-up
  uint16_t planes = 1;
  uint16_t bitCount = 24;
  uint32_t compression = kCompressionRgb;
  uint32_t sizeImage = 0;
  int32_t xPelsPerMeter = 0;
  int32_t yPelsPerMeter = 0;
  uint32_t clrUsed = 0;
  uint32_t clrImportant = 0;

  // The 40 bytes as files store them.
  std::array<uint8_t, kBytes> ToBytes() const;
  // Reads the first 40 bytes; nothing when fewer are given or the record
  // announces a size below 40.
  static std::optional<BitmapInfoHeader> FromBytes(std::span<const uint8_t> bytes);

  bool operator==(const BitmapInfoHeader&) const = default;
};

// Bytes in one row of a DIB: width × bits, padded to four bytes.
uint32_t DibStride(int32_t width, int bitCount);
// Bytes of the rows of a picture in this format (DIB rows, |height| of them).
uint32_t DibImageBytes(const BitmapInfoHeader& format);
// The format of the suite's pictures: 24-bit bottom-up BGR, rows padded to four bytes.
BitmapInfoHeader Rgb24Format(int32_t width, int32_t height);
