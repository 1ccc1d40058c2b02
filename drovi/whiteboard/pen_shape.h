#pragma once
// CPenShape: a freehand stroke through its points (kind 1), or with the
// highlighter flag a highlighter stroke (kind 7) that ANDs the pen colour into
// what lies below, so dark strokes stay visible under it. Its rectangle stays
// empty, so a click never selects it.
// Record (25 + 8 × n bytes): header; pen width; pen colour; point count n;
// n points as x, y (int32); one zero byte.
#include <QPoint>

#include <vector>

#include "drovi/whiteboard/shape.h"

class CPenShape : public CShape {
 public:
  void DrawOffset(QPainter& painter, int dx, int dy) const override;
  // The stroke with the pen one pixel wider.
  void DrawHighlight(QPainter& painter) const override;
  void Move(int dx, int dy) override;

  void AddPoint(int x, int y) { m_points.emplace_back(x, y); }
  const std::vector<QPoint>& Points() const { return m_points; }
  bool Highlighter() const { return m_highlighter; }
  void SetHighlighter(bool on) { m_highlighter = on; }

 protected:
  size_t ComputeRecordSize() override { return 25 + 8 * m_points.size(); }
  void WriteRecordBody(uint8_t* body) const override;
  bool ReadRecordBody(std::span<const uint8_t> body) override;

 private:
  void Paint(QPainter& painter, int dx, int dy, int width) const;

  std::vector<QPoint> m_points;
  bool m_highlighter = false;
};
