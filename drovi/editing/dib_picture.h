#pragma once
// Views of 24-bit bottom-up DIB pictures (blue, green, red; rows padded to
// four bytes) addressed by rows counted from the top, as the transitions and
// the thumbnail walk them. A view owns nothing.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/video_format.h"

inline constexpr int kDibPixelBytes = 3;

struct ConstDibPicture {
  const uint8_t* bits = nullptr;
  int width = 0;
  int height = 0;
  uint32_t stride = 0;

  // Row r from the top (the DIB's row height - 1 - r).
  const uint8_t* Row(int r) const { return bits + static_cast<size_t>(height - 1 - r) * stride; }
  size_t Bytes() const { return static_cast<size_t>(stride) * static_cast<size_t>(height); }
};

struct DibPicture {
  uint8_t* bits = nullptr;
  int width = 0;
  int height = 0;
  uint32_t stride = 0;

  uint8_t* Row(int r) const { return bits + static_cast<size_t>(height - 1 - r) * stride; }
  size_t Bytes() const { return static_cast<size_t>(stride) * static_cast<size_t>(height); }
  operator ConstDibPicture() const { return ConstDibPicture{bits, width, height, stride}; }
};

// Bytes of a width x height picture: DibStride(width, 24) x height.
inline size_t DibPictureBytes(int width, int height) {
  return static_cast<size_t>(DibStride(width, 24)) * static_cast<size_t>(height < 0 ? 0 : height);
}

// Views over caller's bytes; empty (null bits) when the bytes are too few.
inline ConstDibPicture ViewDibPicture(std::span<const uint8_t> bytes, int width, int height) {
  if (width <= 0 || height <= 0 || bytes.size() < DibPictureBytes(width, height)) return {};
  return ConstDibPicture{bytes.data(), width, height, DibStride(width, 24)};
}
inline DibPicture ViewDibPicture(std::span<uint8_t> bytes, int width, int height) {
  if (width <= 0 || height <= 0 || bytes.size() < DibPictureBytes(width, height)) return {};
  return DibPicture{bytes.data(), width, height, DibStride(width, 24)};
}
