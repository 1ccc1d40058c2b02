#pragma once
// The mouse and arrow-key rules of the stage, without widgets: a left press
// starts dragging the selection rectangle when an object is selected; a
// move with the button held shifts the rectangle by the mouse's delta (a
// move without the button ends the drag); the release ends the drag and
// asks to move the object to the rectangle's position. An arrow key shifts
// the rectangle by one pixel and asks for the move at once.
//
// While the view previews or exports nothing on the stage may change:
// every press and key is refused and a drag in progress is dropped.
#include <optional>

#include "drovitong/stage/stage_geometry.h"

class CStageDrag {
 public:
  explicit CStageDrag(StageGeometry geometry = {}) : m_geometry(geometry) {}
  void SetGeometry(StageGeometry geometry) { m_geometry = geometry; }

  // The selection (set from the selected object's placement), or none.
  void Select(const StageRect& selection);
  void ClearSelection();
  const std::optional<StageRect>& Selection() const { return m_selection; }
  bool IsDragging() const { return m_dragging; }

  // Starts or stops refusing edits; a drag in progress is dropped and its
  // rectangle put back where the drag began.
  void SetBusy(bool busy);
  bool IsBusy() const { return m_busy; }

  // Mouse events in view pixels. Press and Move return true when the
  // outline must be drawn again.
  bool Press(StagePoint point);
  bool Move(StagePoint point, bool leftButtonHeld);
  // The position to move the selected object to, when a drag ended.
  std::optional<StagePoint> Release(StagePoint point);
  // An arrow key: dx, dy each −1, 0 or 1. The new position, or none.
  std::optional<StagePoint> Arrow(int dx, int dy);

 private:
  StageGeometry m_geometry;
  std::optional<StageRect> m_selection;
  StageRect m_dragStart;
  StagePoint m_last;
  bool m_dragging = false;
  bool m_busy = false;
};
