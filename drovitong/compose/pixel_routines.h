#pragma once
// DroviTong's picture arithmetic on 24-bit pixels (blue, green, red; three
// bytes a pixel, no padding). Every routine is one pass over buffers the
// caller gives, allocates nothing, and may write in place (out equal to one
// of its inputs). `bytes` counts bytes; the per-pixel routines handle the
// whole pixels in it and leave a trailing part-pixel alone.
//
// Pure black is the pixel (0, 0, 0) only. Ratios are single-precision
// floats; each product is truncated on its own before a sum, so 255 blended
// with 255 at 0.5 gives 254.
#include <cstddef>
#include <cstdint>

// out = the picture pixel where it is not pure black, else the background
// pixel.
void OverlayBlackTransparent(std::uint8_t* out, const std::uint8_t* background, const std::uint8_t* picture,
                             std::size_t bytes);

// Every pixel's three bytes become (blue + green + red) ÷ 3.
void ToGrey(std::uint8_t* out, const std::uint8_t* picture, std::size_t bytes);

// Where the picture pixel is not pure black, each byte =
// trunc((1 − ratio) × background) + trunc(ratio × picture); elsewhere the
// background pixel.
void BlendBlackTransparent(std::uint8_t* out, const std::uint8_t* picture, const std::uint8_t* background,
                           std::size_t bytes, float ratio);

// Every byte = trunc((1 − ratio) × background) + trunc(ratio × picture).
void Blend(std::uint8_t* out, const std::uint8_t* picture, const std::uint8_t* background, std::size_t bytes,
           float ratio);

// Every byte = trunc(ratio × picture).
void Scale(std::uint8_t* out, const std::uint8_t* picture, std::size_t bytes, float ratio);
