/*
 * Builds a window region from a mask image, where every pixel outside a colour range counts as
 * opaque and joins the region. Each row is scanned into one-pixel-high runs, which are merged into
 * the result in batches. CaptureModeRegion paints such a mask for a rounded window with a hole.
 */
#include "drovi/whiteboard/region_from_mask.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace {

// Runs are merged into the result in batches of this many rectangles.
constexpr size_t kRunsPerBatch = 2000;

struct SChannelRange {
  int low, high;
  bool Holds(int value) const { return value >= low && value <= high; }
};

// Red is in the colour's low byte, green in the next and blue above that; the range is capped at
// 255. Example: transparent 0xFFFFFF with tolerance 0xFFFFFF gives [255, 255] on each channel, so
// only pure white is transparent.
SChannelRange RangeOf(ColorRef transparent, ColorRef tolerance, int shift) {
  const int low = static_cast<int>((transparent >> shift) & 0xFF);
  return {low, std::min(255, low + static_cast<int>((tolerance >> shift) & 0xFF))};
}

void Merge(QRegion& result, std::vector<QRect>& runs) {
  if (runs.empty()) return;
  QRegion batch;
  // Runs arrive row by row, left to right, without overlap, so they can be set as one region in a
  // single call.
  batch.setRects(runs.data(), static_cast<int>(runs.size()));
  result = result.united(batch);
  runs.clear();
}

}  // namespace

QRegion RegionFromMask(const QImage& mask, ColorRef transparent, ColorRef tolerance) {
  // Converted so that every scan line can be read as 32-bit pixels, whatever the source format.
  const QImage pixels = mask.convertToFormat(QImage::Format_RGB32);
  const SChannelRange red = RangeOf(transparent, tolerance, 0);
  const SChannelRange green = RangeOf(transparent, tolerance, 8);
  const SChannelRange blue = RangeOf(transparent, tolerance, 16);
  auto opaque = [&](QRgb pixel) {
    return !red.Holds(qRed(pixel)) || !green.Holds(qGreen(pixel)) || !blue.Holds(qBlue(pixel));
  };
  QRegion result;
  std::vector<QRect> runs;
  runs.reserve(kRunsPerBatch);
  for (int y = 0; y < pixels.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    int x = 0;
    while (x < pixels.width()) {
      while (x < pixels.width() && !opaque(row[x])) ++x;
      const int start = x;
      while (x < pixels.width() && opaque(row[x])) ++x;
      if (x > start) {
        runs.emplace_back(start, y, x - start, 1);
        // Merging in batches keeps each union small instead of uniting rectangle by rectangle.
        if (runs.size() == kRunsPerBatch) Merge(result, runs);
      }
    }
  }
  // Merges the runs left over from the last partial batch.
  Merge(result, runs);
  return result;
}

QRegion CaptureModeRegion(const QSize& windowSize, const QRect& hole) {
  QImage mask(windowSize, QImage::Format_RGB32);
  mask.fill(Qt::white);
  {
    // The painter's scope ends before the mask is read, so the painting is finished by then.
    QPainter painter(&mask);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // Black marks the opaque part: the window rounded with radius 5, with the hole painted back to
    // white.
    painter.drawRoundedRect(QRect(QPoint(0, 0), windowSize), 5, 5);
    painter.fillRect(hole, Qt::white);
  }
  // Only white is transparent, so the corners outside the rounded rectangle and the hole drop out
  // of the region.
  return RegionFromMask(mask, 0xFFFFFF, 0xFFFFFF);
}
