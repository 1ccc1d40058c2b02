/*
 * Paints one timeline row with Qt in a fixed order: the name box, the track, the object's span
 * and, when selected, a frame, so later fills cover earlier ones. TimelineSpanEdges turns
 * quarter-second times into the span's pixel edges. DrawSpan adds a thin strip showing the
 * object's place in the whole document. Fill gives every rectangle GDI's exclusive right and
 * bottom edges.
 */
#include "drovitong/timeline/timeline_row.h"

#include <algorithm>

#include <QFont>
#include <QPainter>

#include "drovitong/timeline/colorref.h"
#include "platform/fonts.h"

namespace {

void Fill(QPainter& painter, int left, int top, int right, int bottom, unsigned colour) {
  // A rectangle with no width or height is skipped, so callers may pass clipped edges that meet or
  // cross.
  if (right > left && bottom > top) painter.fillRect(QRect(left, top, right - left, bottom - top), FromColorRef(colour));
}

void DrawSpan(QPainter& painter, const TimelineRowGeometry& geometry, const TimelineRowContent& content) {
  const int y = geometry.y;
  // This dereferences content.span, so it is only called when a span is set.
  if (const auto edges = TimelineSpanEdges(geometry, content.start, content.length, content.span->endExtra))
    Fill(painter, edges->first, y + 1, edges->second, y + 12, content.span->colour);
  // Where the object lies in the whole document.
  if (geometry.documentLength <= 0) return;
  const double area = geometry.width - kRowNameWidth;
  const double from = static_cast<double>(content.start) / geometry.documentLength;
  // Only the end ratio is clamped. For a document of 100 steps, start 25, length 50 and a 560-wide
  // row: area 400, and the strip runs from 100 to 300 pixels past the time area's start.
  const double to = std::min(1.0, static_cast<double>(content.start + content.length) / geometry.documentLength);
  const int timeArea = geometry.x + kRowNameWidth;
  Fill(painter, timeArea + static_cast<int>(from * area), y + 16, timeArea + static_cast<int>(to * area), y + 20,
       kRowProgress);
}

}  // namespace

std::optional<std::pair<int, int>> TimelineSpanEdges(const TimelineRowGeometry& geometry, int start, int length,
                                                     int endExtra) {
  int end = start + length;
  // Nothing is drawn past the document's end.
  if (geometry.documentLength > 0 && end > geometry.documentLength) {
    end = geometry.documentLength;
    // Once the end is clipped to the document, the span gets no extra pixels past it.
    endExtra = 0;
  }
  if (end < geometry.firstStep || start > geometry.lastStep || length <= 0) return std::nullopt;
  const int timeArea = geometry.x + kRowNameWidth;
  const int left = timeArea + (std::max(start, geometry.firstStep) - geometry.firstStep) * kRowStepPixels;
  // Example with x 5, visible steps 10 to 40, start 5, length 20 and endExtra 8: the time area
  // starts at 165, left is 165 because start is raised to 10, and right is 165 + 15 × 8 + 8 = 293.
  const int right = timeArea + (std::min(end, geometry.lastStep) - geometry.firstStep) * kRowStepPixels + endExtra;
  if (right <= left) return std::nullopt;
  return std::make_pair(left, right);
}

void DrawTimelineRow(QPainter& painter, const TimelineRowGeometry& geometry, const TimelineRowContent& content) {
  // save and restore keep the font, pen and render hint set here from staying on the caller's
  // painter.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  const int x = geometry.x;
  const int y = geometry.y;
  const int right = x + geometry.width;

  // The name box.
  Fill(painter, x, y, x + kRowNameWidth, y + kRowHeight, content.selected ? kRowLight : kRowDark);
  if (!content.icon.isNull()) painter.drawImage(QPoint(x + 3, y + 3), content.icon);
  QFont font(QString::fromUtf8(KoreanFontFamily()));
  font.setPixelSize(12);
  painter.setFont(font);
  // A selected row swaps the light and dark colours between the box and its text.
  painter.setPen(FromColorRef(content.selected ? kRowDark : kRowLight));
  painter.drawText(QRect(x + 33, y + 5, 157 - 33, 19 - 5), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   QString::fromUtf8(content.name));

  // The track with its light strip, then the kind's span.
  Fill(painter, x + kRowNameWidth, y, right, y + kRowHeight, kRowDark);
  Fill(painter, x + kRowNameWidth, y + 14, right, y + 22, kRowLight);
  if (content.span) DrawSpan(painter, geometry, content);

  if (content.selected) {
    // A two-pixel frame around the whole row, over everything else.
    Fill(painter, x, y, right, y + 2, kRowSelectedFrame);
    Fill(painter, x, y + kRowHeight - 2, right, y + kRowHeight, kRowSelectedFrame);
    Fill(painter, x, y, x + 2, y + kRowHeight, kRowSelectedFrame);
    Fill(painter, right - 2, y, right, y + kRowHeight, kRowSelectedFrame);
  }
  painter.restore();
}
