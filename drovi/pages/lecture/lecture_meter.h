#pragma once
// The lecture page's sound meters: a 48000-byte block (12000 frames of
// 16-bit stereo) becomes 120 columns counting the frames whose level falls in
// each run of 100 values, drawn as coloured lines into a 120 × 60 picture of
// which the page shows 118 × 60.
#include <QColor>
#include <QImage>

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr int kLectureMeterColumns = 120;
inline constexpr int kLectureMeterValuesPerColumn = 100;
inline constexpr int kLectureMeterFrames = 12000;
inline constexpr int kLectureMeterTop = 58;  // lines rise from this row

using LectureMeterColumns = std::array<int, kLectureMeterColumns>;

// Column k counts the frames (at most 12000, fewer in a short block) whose
// level v = (left + right) / 2, both samples read as unsigned 16-bit values,
// lies in 100k … 100k + 99.
LectureMeterColumns LectureMeterCounts(const std::uint8_t* block, std::size_t size);
// The heights drawn: each count times 58 / the largest count in whole steps,
// the step at least 1, no line taller than the picture's 58 rows.
LectureMeterColumns LectureMeterHeights(const LectureMeterColumns& counts);
// Black with a white edge, a line of colour at x = 1, 3 … 117 rising from
// row 58 by column x − 1, black rows at y = 1, 3 … 57 from x 2 to 119.
QImage DrawLectureMeter(const LectureMeterColumns& heights, QColor colour);
