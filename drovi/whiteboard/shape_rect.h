#pragma once
// A shape's rectangle as the board file keeps it: left, top, right, bottom, with the
// right and bottom edges outside the rectangle. A shape drawn leftward or
// upward has left > right or top > bottom until it is normalised.
#include <QRect>

#include <algorithm>
#include <cstdint>

struct CShapeRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  // The same rectangle with left <= right and top <= bottom.
  CShapeRect Normalized() const {
    return {std::min(left, right), std::min(top, bottom), std::max(left, right),
            std::max(top, bottom)};
  }
  // Whether (x, y) lies inside the normalised rectangle (right and bottom
  // edges excluded), so a shape drawn in any direction is hit.
  bool Contains(int x, int y) const {
    const CShapeRect n = Normalized();
    return x >= n.left && x < n.right && y >= n.top && y < n.bottom;
  }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CShapeRect Shifted(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  // The normalised rectangle as a QRect covering the same pixels.
  QRect ToQRect() const {
    const CShapeRect n = Normalized();
    return QRect(n.left, n.top, n.right - n.left, n.bottom - n.top);
  }
  bool operator==(const CShapeRect&) const = default;
};
