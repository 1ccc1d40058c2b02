#pragma once
// 24-bit BGR pictures to planar 4:2:0 (Y, then U and V at half size), with
// exactly libxvidcore's own arithmetic for XVID_CSP_BGR input: the same bytes
// its converter gives, only faster, so the compressor can hand libxvidcore
// planes it merely copies.
//
// Luma:   ((2105 r + 4129 g + 803 b + 4096) >> 13) + 16
// Chroma: over the sums R, G, B of each 2 x 2 block,
//         U = ((-1212 R - 2384 G + 3596 B + 16384) >> 15) + 128
//         V = (( 3596 R - 3015 G -  582 B + 16384) >> 15) + 128
// (BT.601 studio range in 13-bit fixed point; >> rounds towards minus infinity.)
#include <cstddef>
#include <cstdint>

struct Yv12Planes {
  uint8_t* y;
  uint8_t* u;
  uint8_t* v;
  size_t yStride;
  size_t uvStride;
};

// Converts a picture of even width and height whose rows are `stride` bytes
// apart; bottomUp reads the rows from the last one up (a DIB's order).
void BgrToYv12(const uint8_t* bgr, size_t stride, int width, int height, bool bottomUp, const Yv12Planes& planes);
