#pragma once
// Raster operations of the stage: a picture S combined with the stage D
// byte by byte. A code is a ternary raster operation whose truth-table byte
// (bits 16–23) gives the result bit for each (P, S, D); the brush P is the
// stage's white brush, all ones, so only the table's upper half counts. Any
// 32-bit value, including one read from a file, gives a defined result.
#include <cstddef>
#include <cstdint>

#include "drovitong/timeline/action_node.h"

// SRCCOPY is kRasterSrcCopy (action_node.h).
inline constexpr std::int32_t kRasterDstInvert = 0x00550009;   // ~D
inline constexpr std::int32_t kRasterSrcPaint = 0x00EE0086;    // S | D
inline constexpr std::int32_t kRasterSrcErase = 0x00440328;    // S & ~D
inline constexpr std::int32_t kRasterSrcAnd = 0x008800C6;      // S & D
inline constexpr std::int32_t kRasterPatInvert = 0x005A0049;   // P ^ D = ~D
inline constexpr std::int32_t kRasterNotSrcErase = 0x001100A6; // ~(S | D)
inline constexpr std::int32_t kRasterNotSrcCopy = 0x00330008;  // ~S
inline constexpr std::int32_t kRasterMergePaint = 0x00BB0226;  // ~S | D

// The raster operation of an end effect, by its list index 10–17
// (DSTINVERT, SRCPAINT, SRCERASE, SRCAND, PATINVERT, NOTSRCERASE,
// NOTSRCCOPY, MERGEPAINT); 0 for any other index.
std::int32_t EndEffectRasterOperation(int listIndex);

// One byte of the operation.
std::uint8_t RasterByte(std::int32_t code, std::uint8_t source, std::uint8_t destination);

// destination[i] = code(source[i], destination[i]) for every byte.
void ApplyRasterOperation(std::int32_t code, const std::uint8_t* source, std::uint8_t* destination,
                          std::size_t bytes);
