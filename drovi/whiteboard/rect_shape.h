#pragma once
// CRectShape (kind 3): a box outlined with the pen and filled with the fill
// colour unless hollow. Record: as a line's (41 bytes).
#include "drovi/whiteboard/framed_shape.h"

class CRectShape : public CFramedShape {
 public:
  void DrawOffset(QPainter& painter, int dx, int dy) const override;
  // The outline in the grey highlight pen of width 5, the same brush.
  void DrawHighlight(QPainter& painter) const override;

 protected:
  // Rectangle or ellipse.
  virtual void PaintFigure(QPainter& painter, const CShapeRect& rect, const CGdiPen& pen) const;
};
