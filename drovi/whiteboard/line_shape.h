#pragma once
// CLineShape (kind 2): a straight line from (left, top) to (right, bottom).
// Record: header, then left, top, right, bottom, pen width, pen colour, fill
// colour and the hollow byte (41 bytes).
#include "drovi/whiteboard/framed_shape.h"

class CLineShape : public CFramedShape {
 public:
  void DrawOffset(QPainter& painter, int dx, int dy) const override;
  // The same line in the grey highlight pen of width 5.
  void DrawHighlight(QPainter& painter) const override;
};
