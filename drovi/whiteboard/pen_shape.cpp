/*
 * Draws, moves and stores freehand strokes. DrawOffset and DrawHighlight both go through Paint,
 * which picks the mask raster op for highlighter strokes and shifts a copy of the points only when
 * an offset is given. The record methods write and read the width, colour, count and points in the
 * same order.
 */
#include "drovi/whiteboard/pen_shape.h"

#include <algorithm>

#include "media/little_endian.h"

void CPenShape::Paint(QPainter& painter, int dx, int dy, int width) const {
  if (Hidden()) return;
  const CGdiPen pen{m_penColor, width, m_highlighter ? ERasterOp::kMaskPen : ERasterOp::kCopyPen};
  // With no offset, the stored points are drawn directly and no copy is made.
  if (dx == 0 && dy == 0) {
    PaintPolyline(painter, m_points, pen);
    return;
  }
  std::vector<QPoint> shifted(m_points);
  for (QPoint& point : shifted) point -= QPoint(dx, dy);
  PaintPolyline(painter, shifted, pen);
}

void CPenShape::DrawOffset(QPainter& painter, int dx, int dy) const {
  Paint(painter, dx, dy, m_penWidth);
}

void CPenShape::DrawHighlight(QPainter& painter) const { Paint(painter, 0, 0, m_penWidth + 1); }

void CPenShape::Move(int dx, int dy) {
  for (QPoint& point : m_points) point += QPoint(dx, dy);
}

void CPenShape::WriteRecordBody(uint8_t* body) const {
  PutLe32(body, static_cast<uint32_t>(m_penWidth));
  PutLe32(body + 4, m_penColor);
  PutLe32(body + 8, static_cast<uint32_t>(m_points.size()));
  uint8_t* out = body + 12;
  for (const QPoint& point : m_points) {
    PutLe32(out, static_cast<uint32_t>(point.x()));
    PutLe32(out + 4, static_cast<uint32_t>(point.y()));
    out += 8;
  }
  *out = 0;
}

bool CPenShape::ReadRecordBody(std::span<const uint8_t> body) {
  if (body.size() < 12) return false;
  const uint8_t* p = body.data();
  // The width is capped at kMaxPenWidth, and the colour keeps only its low 24 bits.
  m_penWidth = static_cast<int>(std::min<uint32_t>(GetLe32(p), kMaxPenWidth));
  m_penColor = GetLe32(p + 4) & 0xFFFFFF;
  const size_t count = GetLe32(p + 8);
  // Only the points the record really holds.
  const size_t available = (body.size() - 12) / 8;
  m_points.clear();
  m_points.reserve(std::min(count, available));
  for (size_t i = 0; i < count && i < available; ++i) {
    const uint8_t* point = p + 12 + 8 * i;
    m_points.emplace_back(ClampCoordinate(GetLeInt32(point)), ClampCoordinate(GetLeInt32(point + 4)));
  }
  // False when the count claims more points than the body holds, as when a count of 5 meets 3
  // available; the points read so far are kept.
  return count <= available;
}
