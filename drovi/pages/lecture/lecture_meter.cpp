/*
 * Builds a sound-meter picture in three steps. LectureMeterCounts sorts a block's frames by level
 * into columns, LectureMeterHeights scales those counts to line heights, and DrawLectureMeter
 * paints the lines.
 */
#include "drovi/pages/lecture/lecture_meter.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

LectureMeterColumns LectureMeterCounts(const std::uint8_t* block, std::size_t size) {
  LectureMeterColumns counts{};
  // A null block gives all-zero counts.
  if (block == nullptr) return counts;
  // Only whole 4-byte frames are counted, and any trailing bytes are ignored.
  const std::size_t frames = std::min<std::size_t>(size / 4, kLectureMeterFrames);
  for (std::size_t frame = 0; frame < frames; ++frame) {
    std::uint16_t left = 0;
    std::uint16_t right = 0;
    // The samples are copied out with memcpy, so the block needs no particular alignment. They are
    // read in host byte order.
    std::memcpy(&left, block + frame * 4, 2);
    std::memcpy(&right, block + frame * 4 + 2, 2);
    // For example, left 250 and right 350 give level 300, which falls in column 3. Levels run up
    // to 65535, but only levels 0 to 11999 fall in the 120 columns; higher levels are not counted.
    const int level = (int{left} + int{right}) / 2;
    const int column = level / kLectureMeterValuesPerColumn;
    if (column < kLectureMeterColumns) ++counts[static_cast<std::size_t>(column)];
  }
  return counts;
}

LectureMeterColumns LectureMeterHeights(const LectureMeterColumns& counts) {
  // The largest count is at least 1, so the division below never divides by zero.
  const int largest = std::max(*std::max_element(counts.begin(), counts.end()), 1);
  // For example, a largest count of 10 gives step 5, so a count of 10 becomes 50 rows. A largest
  // count of 100 gives step 1, and any count above 58 is cut to 58.
  const int step = std::max(kLectureMeterTop / largest, 1);
  LectureMeterColumns heights{};
  for (std::size_t i = 0; i < counts.size(); ++i) heights[i] = std::min(counts[i] * step, kLectureMeterTop);
  return heights;
}

QImage DrawLectureMeter(const LectureMeterColumns& heights, QColor colour) {
  QImage picture(kLectureMeterColumns, 60, QImage::Format_RGB32);
  picture.fill(Qt::black);
  QPainter painter(&picture);
  painter.setPen(Qt::white);
  painter.setBrush(Qt::black);
  painter.drawRect(0, 0, 121, 59);  // the right edge lies outside the picture
  painter.setPen(colour);
  // Only odd x values are drawn, and each reads heights[x − 1]. This means only the even-numbered
  // columns 0 to 116 appear in the picture.
  for (int x = 1; x <= 117; x += 2) {
    const int height = heights[static_cast<std::size_t>(x - 1)];
    // From row 58 up, height rows (the end point left out).
    if (height > 0) painter.drawLine(x, kLectureMeterTop, x, kLectureMeterTop - height + 1);
  }
  painter.setPen(Qt::black);
  // Black rows painted over the lines leave them striped.
  for (int y = 1; y <= 57; y += 2) painter.drawLine(2, y, 118, y);
  painter.end();
  return picture;
}
