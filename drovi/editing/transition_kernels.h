#pragma once
// The five pixel-copy kernels the geometric transitions are built from. All
// are nearest-neighbour: an integer position is the truncated running sum of
// (float)span / (float)count in single precision, starting at 0. Sources are
// walked in increasing order and the later source wins where two land on one
// pixel. Rows are counted from the top; writes outside the destination and
// reads outside the source are left out. These files are compiled without
// floating-point contraction, so every machine builds the same pixels.
#include <cstdint>
#include <span>

#include "drovi/editing/dib_picture.h"
#include "drovi/editing/running_positions.h"

// Every pixel (i, j) of the source rectangle goes to (dx + position(i) over
// dw / sw, dy + position(j) over dh / sh).
void StretchBlit(int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh, const ConstDibPicture& source,
                 const DibPicture& destination);

// rows rows of width pixels, unchanged: source row srcRow + r, columns from
// sx, to destination row dstRow + r, columns from dx.
void RectCopyBlit(int sx, int dstRow, int width, int rows, int dx, int srcRow, const ConstDibPicture& source,
                  const DibPicture& destination);

// For rows firstRow .. firstRow + rows - 1 (width pixels a row): direction 0
// writes a's columns x .. width - 1 followed by b's columns 0 .. x - 1;
// direction 1 writes b's columns x .. width - 1 followed by a's 0 .. x - 1.
void RowPushBlit(int x, int firstRow, int rows, int width, const ConstDibPicture& a, const ConstDibPicture& b,
                 const DibPicture& destination, int direction);

// Source rows 0 .. count - 1 (width pixels) go to destination rows
// d + position(i) over span / count: the picture squeezed into span rows.
void RowScaleBlit(int d, int width, int span, int count, const ConstDibPicture& source,
                  const DibPicture& destination);

// Source column i (of count) goes to column x0 + position(i) over span /
// count; its row r goes to row h2 + (int)((r - h2) x k), k = profile[i] / h2
// in single precision (truncated toward zero; k is 1 when h2 is 0), so a
// profile value of h2 keeps the column's height. profileFromRight takes
// column i's value from entry size - 1 - i. A column past the profile's end
// counts as h2. CColumnWarp (transition_column_warp.h) plans the same warp
// once and draws it a row at a time.
void ColumnWarpBlit(int x0, int span, int h2, int count, const ConstDibPicture& source,
                    const DibPicture& destination, std::span<const int> profile, bool profileFromRight);
