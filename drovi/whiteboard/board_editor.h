#pragma once
// CBoardEditor: the whiteboard's mouse editing and tool state, without a
// window. The window turns mouse points into board coordinates (scroll
// included) and passes them here; every change to pages, shapes, the
// selection and the style happens under the model's lock. The editor keeps no
// shape pointer of its own: the shape being drawn or moved is the model's
// selection, which the model clears on a page change or a delete.
#include <QPoint>

#include <cstdint>
#include <string>

#include "drovi/whiteboard/board_model.h"

enum class EBoardMode {
  kDraw = 1,    // the tool makes a new shape
  kSelect = 2,  // a click selects the shape under it
  kMove = 3,    // a drag moves the selected shape
};

// What the window repaints after a mouse event.
enum class EBoardRepaint {
  kNone,
  kStroke,      // the stroke in progress grew by its last segment
  kRubberBand,  // the selection frame is being dragged
  kFull,        // render the board again
};

class CBoardEditor {
 public:
  explicit CBoardEditor(CBoardModel& model) : m_model(model) {}

  // Tools are shape kinds (0 none, 1 pen, 2 line, 3 box, 4 ellipse, 5 text,
  // 7 highlighter); choosing one enters draw mode, and boxes, ellipses and
  // texts turn the hollow flag on.
  void ChooseTool(uint32_t tool);
  // Select mode, no tool.
  void ChooseSelect();
  uint32_t Tool() const { return m_tool; }
  EBoardMode Mode() const { return m_mode; }
  bool Dragging() const { return m_dragging; }
  bool FrameDrag() const { return m_frameDrag; }

  // Left button at a board point.
  void Press(QPoint point);
  EBoardRepaint Move(QPoint point);
  // True when the released shape is a text that waits for its string
  // (SetText, or CancelText when none is given).
  bool Release(QPoint point);
  // The text of the shape just drawn; a rectangle narrower than 10 gets 80,
  // lower than 10 gets 30.
  void SetText(const std::string& text);
  // The right button: frame off, select mode, no tool.
  void RightPress();
  // The mouse over the board without a button: the cursor resource of the
  // frame handle there, 0 for none.
  int Hover(QPoint point);

  // The last segment of the stroke in progress (false when there is none).
  bool LastStrokeSegment(QPoint& from, QPoint& to, CGdiPen& pen) const;

  // Commands on the selection and the current page.
  void HideSelected();
  void HideAllButPictures();
  void FillSelected();
  // The width popup's choice (1 … 9): the pen width and, unless recording,
  // the selected shape's.
  void SetPenWidth(int width);
  // The pen colour dialog's choice: pen and highlighter colour and the
  // selected shape's pen colour.
  void SetPenColor(ColorRef color);
  // The fill colour dialog's choice: fill colour and the selected shape's
  // fill with its hollow flag off.
  void SetFillColor(ColorRef color);
  // The font dialog's choice: the board's font and a selected text's.
  void SetFont(const CLogFont& font);
  ColorRef HighlighterColor() const { return m_highlighterColor; }

  // Pages: no tool while deleting, see CBoardModel.
  void AddPage();
  void DeletePage();

 private:
  CBoardModel& m_model;
  uint32_t m_tool = 0;
  EBoardMode m_mode = EBoardMode::kDraw;
  ColorRef m_highlighterColor = 0;
  bool m_dragging = false;
  bool m_frameDrag = false;
  bool m_drawing = false;  // the selection is a shape being drawn
  QPoint m_last;
};
