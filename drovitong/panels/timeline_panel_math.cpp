/*
 * Converts between timeline panel pixels and rows or steps, holding no widget state.
 */
#include "drovitong/panels/timeline_panel_math.h"

#include <algorithm>

#include "drovitong/panels/time_ruler_math.h"
#include "drovitong/timeline/timeline_row.h"

int TimelineLastStep(int first, int width) {
  // max(0, …) keeps a panel narrower than kTimelineNameWidth at first instead of before it.
  return first + std::max(0, (width - kTimelineNameWidth) / kRowStepPixels);
}

int TimelineVisibleRows(int height) {
  int rows = 0;
  while (TimelineRowY(rows) + kRowHeight <= height - kRowHeight) ++rows;
  return rows;
}

int TimelineRowY(int row) { return kTimelineRowsTop + kRowHeight * row; }

std::optional<int> TimelineRowAt(int x, int y, int width, int height, int firstRow, int objectCount) {
  if (x < kTimelineRowLeft || x >= width - kTimelineBarThickness || y < kTimelineRowsTop) return std::nullopt;
  const int row = (y - kTimelineRowsTop) / kRowHeight;
  if (row >= TimelineVisibleRows(height)) return std::nullopt;
  const int index = firstRow + row;
  if (index < 0 || index >= objectCount) return std::nullopt;
  return index;
}

std::optional<int> TimelineLineX(int position, int first, int last) {
  if (position < first || position > last) return std::nullopt;
  // Position 30 with first 10 lies at (30 − 10) × 8 + 165 = 325.
  return (position - first) * kRulerPixelsPerQuarter + kRulerStripLeft;
}

int ClampTimelineStep(int step, int length) { return std::clamp(step, 0, std::max(0, length)); }
