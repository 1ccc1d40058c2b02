/*
 * Keeps the selection frame drawn around one board shape. Set frames a shape and makes the frame
 * active. Hover picks the handle under the mouse and reports its cursor. BeginDrag and DragTo then
 * move the edges that handle holds, and Draw or DrawRubberBand paint the result. DragTo acts on
 * the handle Hover last stored, so a drag needs Hover to have found a handle and BeginDrag at the
 * press point first. Every point here is in board coordinates; only the drawing methods subtract
 * the offset given to SetScroll.
 */
#include "drovi/whiteboard/whiteboard_shape.h"

#include <QPainter>

#include <cstdlib>

#include "drovi/whiteboard/shape.h"

namespace {

// The single grey pen shared by the outline and every handle square.
constexpr CGdiPen kFramePen{RgbRef(180, 180, 180), 2, ERasterOp::kCopyPen};

}  // namespace

bool CWhiteboardShape::IsLine() const { return m_kind == kShapeLine; }

bool CWhiteboardShape::HasHandle(int handle) const {
  // A line's rectangle keeps its start in left/top and its end in right/bottom, so handles 1, 5
  // and 9 are its start, end and middle.
  return !IsLine() || handle == 1 || handle == 5 || handle == 9;
}

void CWhiteboardShape::Set(const CShapeRect& rect, uint32_t kind) {
  m_kind = kind;
  // A line is not normalised, so that it keeps its direction.
  m_rect = kind == kShapeLine ? rect : rect.Normalized();
  // Clears the handle so that no stale handle from an earlier shape is dragged.
  m_handle = 0;
  m_active = true;
}

void CWhiteboardShape::Clear() {
  m_active = false;
  m_handle = 0;
}

QPoint CWhiteboardShape::HandlePoint(int handle) const {
  const CShapeRect& r = m_rect;
  // Integer halves truncate: left 0 and right 5 give midX 2.
  const int midX = (r.left + r.right) / 2;
  const int midY = (r.top + r.bottom) / 2;
  switch (handle) {
    case 1: return {r.left, r.top};
    case 2: return {midX, r.top};
    case 3: return {r.right, r.top};
    case 4: return {r.right, midY};
    case 5: return {r.right, r.bottom};
    case 6: return {midX, r.bottom};
    case 7: return {r.left, r.bottom};
    case 8: return {r.left, midY};
    default: return {midX, midY};
  }
}

int CWhiteboardShape::HandleAt(int x, int y) const {
  // Shapes whose kind lies outside kShapeLine..kShapePicture get no handles.
  if (!m_active || m_kind < kShapeLine || m_kind > kShapePicture) return 0;
  // The lowest handle number wins where squares overlap. For a rectangle from (0,0) to (10,10),
  // the point (5,5) lies within 10 of handle 1 at (0,0) and so returns 1, not the centre handle 9.
  for (int handle = 1; handle <= 9; ++handle) {
    if (!HasHandle(handle)) continue;
    const QPoint point = HandlePoint(handle);
    if (std::abs(x - point.x()) <= kHandleReach && std::abs(y - point.y()) <= kHandleReach)
      return handle;
  }
  return 0;
}

int CWhiteboardShape::CursorOfHandle(int handle) {
  switch (handle) {
    case 1: case 5: return kCursorSizeNorthwestSoutheast;
    case 2: case 6: return kCursorSizeNorthSouth;
    case 3: case 7: return kCursorSizeNortheastSouthwest;
    case 4: case 8: return kCursorSizeWestEast;
    case 9: return kCursorSizeAll;
    default: return 0;
  }
}

int CWhiteboardShape::Hover(int x, int y) {
  m_handle = HandleAt(x, y);
  return CursorOfHandle(m_handle);
}

void CWhiteboardShape::DragTo(int x, int y) {
  // The step is measured from the previous position, not from the press, so BeginDrag must seed
  // m_last before the first DragTo.
  const int dx = x - m_last.x();
  const int dy = y - m_last.y();
  m_last = QPoint(x, y);
  CShapeRect& r = m_rect;
  switch (m_handle) {
    case 1: r.left += dx; r.top += dy; break;
    case 2: r.top += dy; break;
    case 3: r.right += dx; r.top += dy; break;
    case 4: r.right += dx; break;
    case 5: r.right += dx; r.bottom += dy; break;
    case 6: r.bottom += dy; break;
    case 7: r.left += dx; r.bottom += dy; break;
    case 8: r.left += dx; break;
    // The centre handle moves the whole rectangle; the other handles move only their own edges,
    // and the result is not normalised.
    case 9: r = r.Shifted(dx, dy); break;
    default: break;
  }
}

void CWhiteboardShape::DrawRubberBand(QPainter& painter) const {
  // The stored rectangle is in board coordinates; subtracting the scroll places it in the visible
  // board.
  const CShapeRect r = m_rect.Shifted(-m_scroll.x(), -m_scroll.y());
  if (IsLine())
    PaintLine(painter, QPoint(r.left, r.top), QPoint(r.right, r.bottom), kFramePen);
  else
    PaintRectangle(painter, r, kFramePen, nullptr);
}

void CWhiteboardShape::Draw(QPainter& painter) const {
  if (!m_active) return;
  DrawRubberBand(painter);
  for (int handle = 1; handle <= 9; ++handle) {
    if (!HasHandle(handle)) continue;
    // Each handle square is centred on its point, reaching kHandleReach to each side, and shifted
    // by the scroll just like the outline.
    const QPoint point = HandlePoint(handle) - m_scroll;
    PaintRectangle(painter,
                   {point.x() - kHandleReach, point.y() - kHandleReach,
                    point.x() + kHandleReach + 1, point.y() + kHandleReach + 1},
                   kFramePen, nullptr);
  }
}
