#pragma once
// CFramedShape: a shape drawn from its rectangle (lines, boxes, ellipses):
// moving shifts the rectangle, and its record holds the rectangle, pen
// width, pen colour, fill colour and hollow byte (41 bytes).
#include "drovi/whiteboard/shape.h"

class CFramedShape : public CShape {
 public:
  void Move(int dx, int dy) override { m_rect = m_rect.Shifted(dx, dy); }

 protected:
  size_t ComputeRecordSize() override { return kShapeRecordHeaderSize + kShapeFrameFieldsSize; }
  void WriteRecordBody(uint8_t* body) const override { WriteFrameFields(body); }
  bool ReadRecordBody(std::span<const uint8_t> body) override { return ReadFrameFields(body); }
};
