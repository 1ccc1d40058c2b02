#pragma once
// CRectShape (kind 3): a box outlined with the pen and filled with the fill
// colour unless hollow. Record: as a line's (41 bytes).
#include "drovi/whiteboard/shape.h"

class CRectShape : public CShape {
 public:
  void DrawOffset(QPainter& painter, int dx, int dy) const override;
  // The outline in the grey highlight pen of width 5, the same brush.
  void DrawHighlight(QPainter& painter) const override;
  void Move(int dx, int dy) override { m_rect = m_rect.Shifted(dx, dy); }

 protected:
  // Rectangle or ellipse.
  virtual void PaintFigure(QPainter& painter, const CShapeRect& rect, const CGdiPen& pen) const;
  size_t ComputeRecordSize() override { return kShapeRecordHeaderSize + kShapeFrameFieldsSize; }
  void WriteRecordBody(uint8_t* body) const override { WriteFrameFields(body); }
  bool ReadRecordBody(std::span<const uint8_t> body) override { return ReadFrameFields(body); }
};
