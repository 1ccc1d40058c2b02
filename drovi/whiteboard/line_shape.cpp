/*
 * Draws a line shape from its rectangle's corners: with its own pen at an offset, or unshifted in
 * the highlight pen.
 */
#include "drovi/whiteboard/line_shape.h"

void CLineShape::DrawOffset(QPainter& painter, int dx, int dy) const {
  if (Hidden()) return;
  // The offset is subtracted from both ends of the line.
  PaintLine(painter, QPoint(m_rect.left - dx, m_rect.top - dy),
            QPoint(m_rect.right - dx, m_rect.bottom - dy), Pen());
}

void CLineShape::DrawHighlight(QPainter& painter) const {
  if (Hidden()) return;
  PaintLine(painter, QPoint(m_rect.left, m_rect.top), QPoint(m_rect.right, m_rect.bottom),
            {kHighlightColor, kHighlightPenWidth, ERasterOp::kCopyPen});
}
