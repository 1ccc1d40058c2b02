/*
 * Both draw methods pass a shifted or unshifted rectangle and a pen to the virtual PaintFigure, so
 * the highlight reuses the same figure and brush.
 */
#include "drovi/whiteboard/rect_shape.h"

void CRectShape::DrawOffset(QPainter& painter, int dx, int dy) const {
  if (Hidden()) return;
  PaintFigure(painter, m_rect.Shifted(-dx, -dy), Pen());
}

void CRectShape::DrawHighlight(QPainter& painter) const {
  if (Hidden()) return;
  PaintFigure(painter, m_rect, {kHighlightColor, kHighlightPenWidth, ERasterOp::kCopyPen});
}

void CRectShape::PaintFigure(QPainter& painter, const CShapeRect& rect, const CGdiPen& pen) const {
  PaintRectangle(painter, rect, pen, Brush());
}
