/*
 * Wraps the bottom-up BGR rows without copying and returns a vertically mirrored copy.
 */
#include "droviplayer/dib_rows_image.h"

QImage TopDownImageOfDibRows(const std::vector<std::uint8_t>& rows, int width, int height) {
  if (width <= 0 || height <= 0) return QImage();
  // Width 5 needs 15 bytes, padded to a stride of 16.
  const qsizetype stride = ((static_cast<qsizetype>(width) * 3 + 3) / 4) * 4;
  if (rows.size() < static_cast<std::size_t>(stride * height)) return QImage();
  const QImage bottomUp(rows.data(), width, height, stride, QImage::Format_BGR888);
  return bottomUp.mirrored();
}
