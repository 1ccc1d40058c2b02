#include "drovitong/compose/pixel_routines.h"

#include <algorithm>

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

}  // namespace

void OverlayBlackTransparent(std::uint8_t* out, const std::uint8_t* background, const std::uint8_t* picture,
                             std::size_t bytes) {
  const std::size_t whole = bytes - bytes % 3;
  for (std::size_t i = 0; i < whole; i += 3) {
    const std::uint8_t* from = IsPureBlack(picture + i) ? background + i : picture + i;
    const std::uint8_t b = from[0], g = from[1], r = from[2];
    out[i] = b;
    out[i + 1] = g;
    out[i + 2] = r;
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
