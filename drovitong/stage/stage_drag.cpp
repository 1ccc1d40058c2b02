/*
 * Tracks the stage's selection rectangle through presses, moves, releases and arrow keys, and
 * turns the final rectangle into a placement position through StageGeometry; busy mode blocks new
 * edits.
 */
#include "drovitong/stage/stage_drag.h"

namespace {

StageRect Shifted(const StageRect& rect, int dx, int dy) {
  return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

}  // namespace

void CStageDrag::Select(const StageRect& selection) {
  m_selection = selection;
  m_dragging = false;
}

void CStageDrag::ClearSelection() {
  m_selection.reset();
  m_dragging = false;
}

void CStageDrag::SetBusy(bool busy) {
  m_busy = busy;
  if (busy && m_dragging) {
    // Putting m_dragStart back undoes every shift made since Press, so the outline returns to
    // where the object still stands.
    m_selection = m_dragStart;
    m_dragging = false;
  }
}

bool CStageDrag::Press(StagePoint point) {
  if (m_busy || !m_selection) return false;
  m_dragging = true;
  m_dragStart = *m_selection;
  m_last = point;
  return true;
}

bool CStageDrag::Move(StagePoint point, bool leftButtonHeld) {
  if (!m_dragging) return false;
  if (!leftButtonHeld) {
    m_dragging = false;
    return false;
  }
  m_selection = Shifted(*m_selection, point.x - m_last.x, point.y - m_last.y);
  m_last = point;
  return true;
}

std::optional<StagePoint> CStageDrag::Release(StagePoint point) {
  if (!m_dragging) return std::nullopt;
  // The release point counts as a last move, so the remaining delta since the last move still
  // shifts the rectangle before its position is taken.
  Move(point, true);
  m_dragging = false;
  return m_geometry.PositionOf(*m_selection);
}

std::optional<StagePoint> CStageDrag::Arrow(int dx, int dy) {
  if (m_busy || !m_selection || m_dragging) return std::nullopt;
  m_selection = Shifted(*m_selection, dx, dy);
  return m_geometry.PositionOf(*m_selection);
}
