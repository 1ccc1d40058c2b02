#pragma once
// CEllipseShape (kind 4): an ellipse inside the rectangle, otherwise a box.
#include "drovi/whiteboard/rect_shape.h"

class CEllipseShape : public CRectShape {
 protected:
  void PaintFigure(QPainter& painter, const CShapeRect& rect, const CGdiPen& pen) const override {
    PaintEllipse(painter, rect, pen, Brush());
  }
};
