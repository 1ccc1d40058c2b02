#pragma once
// CLineShape (kind 2): a straight line from (left, top) to (right, bottom).
// Record: header, then left, top, right, bottom, pen width, pen colour, fill
// colour and the hollow byte (41 bytes).
#include "drovi/whiteboard/shape.h"

class CLineShape : public CShape {
 public:
  void DrawOffset(QPainter& painter, int dx, int dy) const override;
  // The same line in the grey highlight pen of width 5.
  void DrawHighlight(QPainter& painter) const override;
  void Move(int dx, int dy) override { m_rect = m_rect.Shifted(dx, dy); }

 protected:
  size_t ComputeRecordSize() override { return kShapeRecordHeaderSize + kShapeFrameFieldsSize; }
  void WriteRecordBody(uint8_t* body) const override { WriteFrameFields(body); }
  bool ReadRecordBody(std::span<const uint8_t> body) override { return ReadFrameFields(body); }
};
