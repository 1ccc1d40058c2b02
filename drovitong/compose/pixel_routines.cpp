#include "drovitong/compose/pixel_routines.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <cstdint>

namespace {

// trunc(ratio × value) as a byte; ratios outside 0..1 saturate rather than
// wrap.
inline int Term(float ratio, std::uint8_t value) {
  const float product = ratio * static_cast<float>(value);
  return static_cast<int>(std::clamp(product, 0.0f, 255.0f));
}

inline std::uint8_t Mix(float keep, float ratio, std::uint8_t background, std::uint8_t picture) {
  return static_cast<std::uint8_t>(std::min(255, Term(keep, background) + Term(ratio, picture)));
}

inline bool IsPureBlack(const std::uint8_t* pixel) { return (pixel[0] | pixel[1] | pixel[2]) == 0; }

// Eight pixels, 24 bytes, are three 64-bit words (byte n of a word is its
// bits 8n..8n+7, whatever the machine's byte order).
constexpr std::size_t kGroupPixels = 8;

inline std::uint64_t LittleEndian(std::uint64_t word) {
  if constexpr (std::endian::native == std::endian::big) return __builtin_bswap64(word);
  return word;
}

inline std::uint64_t LoadWord(const std::uint8_t* bytes) {
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, 8);
  return LittleEndian(word);
}

inline void StoreWord(std::uint8_t* bytes, std::uint64_t word) {
  word = LittleEndian(word);
  std::memcpy(bytes, &word, 8);
}

// The top bit of each byte set where that byte is not zero.
inline std::uint64_t NonZeroBytes(std::uint64_t word) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  return (((word & kLow7) + kLow7) | word) & ~kLow7;
}

// Top bits to whole bytes: 0xFF where the top bit is set, 0x00 elsewhere.
inline std::uint64_t WholeBytes(std::uint64_t topBits) { return (topBits >> 7) * 0xFF; }

// OverlayBlackTransparent on eight pixels, the picture's as three words.
inline void OverlayGroup(std::uint8_t* out, const std::uint8_t* background, std::uint64_t p0, std::uint64_t p1,
                         std::uint64_t p2) {
  const std::uint64_t n0 = NonZeroBytes(p0), n1 = NonZeroBytes(p1), n2 = NonZeroBytes(p2);
  // Over the 24 bytes: each byte ORed with the two after it, so a pixel's
  // first byte says whether any of its bytes is non-zero.
  const std::uint64_t any0 = n0 | (n0 >> 8) | (n0 >> 16) | (n1 << 56) | (n1 << 48);
  const std::uint64_t any1 = n1 | (n1 >> 8) | (n1 >> 16) | (n2 << 56) | (n2 << 48);
  const std::uint64_t any2 = n2 | (n2 >> 8) | (n2 >> 16);
  // Kept at the pixels' first bytes (0, 3, 6 | 9, 12, 15 | 18, 21) ...
  const std::uint64_t first0 = any0 & 0x0080000080000080ull;
  const std::uint64_t first1 = any1 & 0x8000008000008000ull;
  const std::uint64_t first2 = any2 & 0x0000800000800000ull;
  // ... and spread over each pixel's three bytes, across the words.
  const std::uint64_t shown0 = WholeBytes(first0 | (first0 << 8) | (first0 << 16));
  const std::uint64_t shown1 = WholeBytes(first1 | (first1 << 8) | (first1 << 16) | (first0 >> 56) | (first0 >> 48));
  const std::uint64_t shown2 = WholeBytes(first2 | (first2 << 8) | (first2 << 16) | (first1 >> 56) | (first1 >> 48));
  const std::uint64_t b0 = LoadWord(background), b1 = LoadWord(background + 8), b2 = LoadWord(background + 16);
  StoreWord(out, p0 | (b0 & ~shown0));
  StoreWord(out + 8, p1 | (b1 & ~shown1));
  StoreWord(out + 16, p2 | (b2 & ~shown2));
}

}  // namespace

void OverlayBlackTransparent(std::uint8_t* out, const std::uint8_t* background, const std::uint8_t* picture,
                             std::size_t bytes) {
  // A black picture pixel is all zero bytes, so every byte is
  // picture | (background & keep), keep all ones where the pixel is black
  // and zero elsewhere: no branch per pixel. Eight black pixels in a row
  // (the inside of a frame picture) just let the background through, which
  // in place is nothing to write. Each group reads all its input before it
  // writes, so out may be either input.
  const std::size_t pixels = bytes / 3;
  std::size_t pixel = 0;
  for (; pixel + kGroupPixels <= pixels; pixel += kGroupPixels) {
    const std::size_t at = pixel * 3;
    const std::uint64_t p0 = LoadWord(picture + at), p1 = LoadWord(picture + at + 8),
                        p2 = LoadWord(picture + at + 16);
    if ((p0 | p1 | p2) == 0) {
      if (out != background) std::memcpy(out + at, background + at, kGroupPixels * 3);
      continue;
    }
    OverlayGroup(out + at, background + at, p0, p1, p2);
  }
  for (; pixel < pixels; ++pixel) {
    const std::size_t at = pixel * 3;
    const std::uint8_t b = picture[at], g = picture[at + 1], r = picture[at + 2];
    const std::uint8_t keep = IsPureBlack(picture + at) ? 0xFF : 0x00;
    out[at] = static_cast<std::uint8_t>(b | (background[at] & keep));
    out[at + 1] = static_cast<std::uint8_t>(g | (background[at + 1] & keep));
    out[at + 2] = static_cast<std::uint8_t>(r | (background[at + 2] & keep));
  }
}

void ToGrey(std::uint8_t* out, const std::uint8_t* picture, std::size_t bytes) {
  const std::size_t whole = bytes - bytes % 3;
  for (std::size_t i = 0; i < whole; i += 3) {
    const auto grey = static_cast<std::uint8_t>((picture[i] + picture[i + 1] + picture[i + 2]) / 3);
    out[i] = out[i + 1] = out[i + 2] = grey;
  }
}

void BlendBlackTransparent(std::uint8_t* out, const std::uint8_t* picture, const std::uint8_t* background,
                           std::size_t bytes, float ratio) {
  const float keep = 1.0f - ratio;
  const std::size_t whole = bytes - bytes % 3;
  for (std::size_t i = 0; i < whole; i += 3) {
    if (IsPureBlack(picture + i)) {
      const std::uint8_t b = background[i], g = background[i + 1], r = background[i + 2];
      out[i] = b;
      out[i + 1] = g;
      out[i + 2] = r;
      continue;
    }
    for (std::size_t k = i; k < i + 3; ++k) out[k] = Mix(keep, ratio, background[k], picture[k]);
  }
}

void Blend(std::uint8_t* out, const std::uint8_t* picture, const std::uint8_t* background, std::size_t bytes,
           float ratio) {
  const float keep = 1.0f - ratio;
  for (std::size_t i = 0; i < bytes; ++i) out[i] = Mix(keep, ratio, background[i], picture[i]);
}

void Scale(std::uint8_t* out, const std::uint8_t* picture, std::size_t bytes, float ratio) {
  for (std::size_t i = 0; i < bytes; ++i) out[i] = static_cast<std::uint8_t>(Term(ratio, picture[i]));
}
