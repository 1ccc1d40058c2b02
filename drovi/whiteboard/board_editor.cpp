/*
 * Handles one press, move and release cycle per left drag. Press chooses between dragging the
 * selection frame and starting a new shape. Move grows or moves the shape and tells the window how
 * much to repaint, and Release finishes the drag, turning a select click into move mode. Every
 * method locks the model first, except ChooseSelect, which only changes editor fields.
 */
#include "drovi/whiteboard/board_editor.h"

#include <algorithm>

#include "drovi/whiteboard/pen_shape.h"
#include "drovi/whiteboard/text_caption.h"

namespace {

// Pens and highlighters are CPenShape point lists, and the static casts in Move and
// LastStrokeSegment rely on this test.
bool IsStroke(uint32_t kind) { return kind == kShapePen || kind == kShapeHighlighter; }

}  // namespace

void CBoardEditor::ChooseTool(uint32_t tool) {
  auto lock = m_model.Lock();
  m_tool = tool;
  m_mode = EBoardMode::kDraw;
  // Only these three kinds switch the style's hollow flag on, and nothing in this editor switches
  // the style's flag back off.
  if (tool == kShapeBox || tool == kShapeEllipse || tool == kShapeText)
    m_model.Style().hollow = true;
}

void CBoardEditor::ChooseSelect() {
  m_tool = 0;
  m_mode = EBoardMode::kSelect;
}

void CBoardEditor::Press(QPoint point) {
  auto lock = m_model.Lock();
  // The board is marked changed on every press, even one that ends up doing nothing.
  m_model.SetChanged(true);
  m_dragging = true;
  m_frameDrag = false;
  m_drawing = false;
  m_last = point;
  CWhiteboardShape& frame = m_model.Frame();
  // A press on a handle of the selected shape's frame drags the frame instead of drawing. While
  // recording, handles are ignored.
  if (!m_model.Recording() && m_model.Selected() && frame.HandleAt(point.x(), point.y()) != 0) {
    frame.Hover(point.x(), point.y());
    frame.BeginDrag(point.x(), point.y());
    m_frameDrag = true;
    return;
  }
  // In select or move mode, or with no tool, no shape is made, but m_dragging stays set so Release
  // can still hit-test or finish a move.
  if (m_mode != EBoardMode::kDraw || m_tool == 0) return;
  CShapeStyle style = m_model.Style();
  // The highlighter draws in its own colour, and every other tool uses the board style's pen
  // colour.
  if (m_tool == kShapeHighlighter) style.penColor = m_highlighterColor;
  CShape* shape = m_model.CurrentPage().AddShape(m_tool, point.x(), point.y(), style);
  if (!shape) return;
  // The new shape becomes the selection with the frame cleared, and m_drawing marks it as the
  // shape in progress for Move and Release.
  m_model.Select(shape);
  m_model.Frame().Clear();
  shape->SetHighlighted(true);
  m_drawing = true;
}

EBoardRepaint CBoardEditor::Move(QPoint point) {
  auto lock = m_model.Lock();
  if (!m_dragging) return EBoardRepaint::kNone;
  if (m_frameDrag) {
    m_model.Frame().DragTo(point.x(), point.y());
    return EBoardRepaint::kRubberBand;
  }
  CShape* shape = m_model.Selected();
  if (!shape) return EBoardRepaint::kNone;
  // Strokes grow by one point per move. Other shapes keep their left and top edges and take the
  // pointer as right and bottom, which may fall left of or above them.
  if (m_mode == EBoardMode::kDraw && m_drawing) {
    if (IsStroke(shape->Kind())) {
      static_cast<CPenShape*>(shape)->AddPoint(point.x(), point.y());
      return EBoardRepaint::kStroke;
    }
    CShapeRect rect = shape->Rect();
    rect.right = point.x();
    rect.bottom = point.y();
    shape->SetRect(rect);
    return EBoardRepaint::kFull;
  }
  if (m_mode == EBoardMode::kMove) {
    // The shape moves by the offset from the previous point. With the last point at (100, 100) and
    // the pointer at (103, 98), it moves by (3, -2).
    shape->Move(point.x() - m_last.x(), point.y() - m_last.y());
    m_last = point;
    m_model.Select(shape);
    return EBoardRepaint::kFull;
  }
  return EBoardRepaint::kNone;
}

bool CBoardEditor::Release(QPoint point) {
  auto lock = m_model.Lock();
  // A release without a matching press (m_dragging false) does nothing and returns false.
  const bool wasDragging = m_dragging;
  m_dragging = false;
  if (!wasDragging) return false;
  if (m_frameDrag) {
    m_frameDrag = false;
    if (CShape* shape = m_model.Selected()) {
      // When a frame drag ends, the selected shape takes the frame's rectangle and is selected
      // again.
      shape->SetRect(m_model.Frame().Rect());
      m_model.Select(shape);
    }
    return false;
  }
  // A select-mode click hit-tests at the release point. A hit enters move mode so the next drag
  // moves that shape, and a miss clears the selection and stays in select mode.
  if (m_mode == EBoardMode::kSelect) {
    if (CShape* previous = m_model.Selected()) previous->SetHighlighted(false);
    CShape* hit = m_model.CurrentPage().HitTest(point.x(), point.y());
    m_model.Select(hit);
    if (hit) {
      hit->SetHighlighted(true);
      m_mode = EBoardMode::kMove;
    }
    return false;
  }
  if (!m_drawing) return false;
  m_drawing = false;
  CShape* shape = m_model.Selected();
  if (!shape) return false;
  shape->SetHighlighted(false);
  if (IsStroke(shape->Kind())) {
    // A stroke has no rectangle to frame.
    m_model.Select(nullptr);
    return false;
  }
  m_model.Select(shape);
  // Only a text shape returns true, so the window asks for its string. Other shapes stay selected.
  return shape->Kind() == kShapeText;
}

void CBoardEditor::SetText(const std::string& text) {
  auto lock = m_model.Lock();
  CShape* shape = m_model.Selected();
  if (!shape || shape->Kind() != kShapeText) return;
  auto* caption = static_cast<CTextCaption*>(shape);
  caption->SetText(text);
  CShapeRect rect = caption->Rect();
  // A text placed by a click without dragging has a 0 × 0 rectangle and so becomes 80 wide and 30
  // high.
  if (rect.Width() < 10) rect.right = rect.left + 80;
  if (rect.Height() < 10) rect.bottom = rect.top + 30;
  caption->SetRect(rect);
  m_model.Select(caption);
}

// Any drag or drawing in progress is abandoned, and the selected shape loses its highlight but
// stays selected in the model.
void CBoardEditor::RightPress() {
  auto lock = m_model.Lock();
  if (CShape* shape = m_model.Selected()) shape->SetHighlighted(false);
  m_model.Frame().Clear();
  m_mode = EBoardMode::kSelect;
  m_tool = 0;
  m_dragging = false;
  m_frameDrag = false;
  m_drawing = false;
}

int CBoardEditor::Hover(QPoint point) {
  auto lock = m_model.Lock();
  // No handle cursor is reported while recording, matching Press, which ignores handles then.
  if (m_model.Recording()) return 0;
  return m_model.Frame().Hover(point.x(), point.y());
}

bool CBoardEditor::LastStrokeSegment(QPoint& from, QPoint& to, CGdiPen& pen) const {
  auto lock = m_model.Lock();
  if (!m_drawing) return false;
  const CShape* shape = m_model.Selected();
  if (!shape || !IsStroke(shape->Kind())) return false;
  const auto* stroke = static_cast<const CPenShape*>(shape);
  const std::vector<QPoint>& points = stroke->Points();
  if (points.empty()) return false;
  to = points.back();
  // With a single point the segment runs from that point to itself, so the first move paints a
  // dot.
  from = points.size() > 1 ? points[points.size() - 2] : to;
  // The stroke in progress is highlighted: one pixel wider.
  pen = {stroke->PenColor(), stroke->PenWidth() + 1,
         stroke->Highlighter() ? ERasterOp::kMaskPen : ERasterOp::kCopyPen};
  return true;
}

void CBoardEditor::HideSelected() {
  auto lock = m_model.Lock();
  if (CShape* shape = m_model.Selected()) shape->SetHidden(true);
  m_model.Select(nullptr);
  m_model.SetChanged(true);
}

void CBoardEditor::HideAllButPictures() {
  auto lock = m_model.Lock();
  m_model.Select(nullptr);
  m_model.CurrentPage().HideAllButPictures();
  m_model.SetChanged(true);
}

void CBoardEditor::FillSelected() {
  auto lock = m_model.Lock();
  if (CShape* shape = m_model.Selected()) shape->SetHollow(false);
  m_model.SetChanged(true);
}

void CBoardEditor::SetPenWidth(int width) {
  auto lock = m_model.Lock();
  width = std::clamp(width, 1, 9);
  m_model.Style().penWidth = width;
  // While recording only the style changes. The selected shape keeps its width and the board is
  // not marked changed.
  if (m_model.Recording()) return;
  if (CShape* shape = m_model.Selected()) shape->SetPenWidth(width);
  m_model.SetChanged(true);
}

void CBoardEditor::SetPenColor(ColorRef color) {
  auto lock = m_model.Lock();
  m_model.Style().penColor = color;
  // The pen colour also becomes the highlighter colour, so the next highlighter stroke uses it.
  m_highlighterColor = color;
  if (CShape* shape = m_model.Selected()) shape->SetPenColor(color);
  m_model.SetChanged(true);
}

void CBoardEditor::SetFillColor(ColorRef color) {
  auto lock = m_model.Lock();
  m_model.Style().fillColor = color;
  if (CShape* shape = m_model.Selected()) {
    shape->SetFillColor(color);
    shape->SetHollow(false);
  }
  m_model.SetChanged(true);
}

void CBoardEditor::SetFont(const CLogFont& font) {
  auto lock = m_model.Lock();
  m_model.Style().font = font;
  if (CShape* shape = m_model.Selected(); shape && shape->Kind() == kShapeText) shape->SetFont(font);
  m_model.SetChanged(true);
}

void CBoardEditor::AddPage() {
  auto lock = m_model.Lock();
  // Drawing and dragging stop, so a release that arrives after the page change returns false
  // without touching a shape.
  m_drawing = false;
  m_dragging = false;
  m_model.AddPage();
}

void CBoardEditor::DeletePage() {
  auto lock = m_model.Lock();
  // With no tool, later presses draw nothing until a tool is chosen again, while the mode stays as
  // it was.
  m_tool = 0;
  m_drawing = false;
  m_dragging = false;
  m_model.DeleteCurrentPage();
}
