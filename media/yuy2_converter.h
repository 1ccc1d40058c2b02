#pragma once
// YUY2 camera pictures (YUYV 4:2:2: Y0, U, Y1, V for every two pixels) to the
// suite's pictures: 24-bit blue, green, red, bottom row first, rows of
// width × 3 bytes without padding. Integer arithmetic with arithmetic right
// shifts and one lookup per colour component in a saturation table that is
// fixed at compile time and shared by every camera.
#include <cstddef>
#include <cstdint>

// The lowest and highest sums the arithmetic produces (Y 0 with U 0, and
// Y 255 with U 255); the saturation table covers exactly these.
inline constexpr int kYuy2SumMin = -278;
inline constexpr int kYuy2SumMax = 534;

// Bytes of one source row: (width + 1) / 2 whole groups of four bytes.
size_t Yuy2RowBytes(int width);
// Bytes of a whole source picture and of its converted picture.
size_t Yuy2FrameBytes(int width, int height);
size_t Rgb24FrameBytes(int width, int height);

// Converts height rows of Yuy2RowBytes(width) bytes, top row first, into
// Rgb24FrameBytes(width, height) bytes: source row r becomes destination row
// height - 1 - r. An odd width converts its last group's first pixel only and
// never writes past the row.
void ConvertYuy2ToRgb24(const uint8_t* source, uint8_t* destination, int width, int height);
