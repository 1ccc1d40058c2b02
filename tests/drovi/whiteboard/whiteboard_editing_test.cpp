// The whiteboard window edited with the mouse: each tool's gesture makes one
// shape with the expected board rectangle or points, selection and its
// handles, the right button, the style commands, pages and scrolling.
#include "drovi/pages/whiteboard/whiteboard_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <string>
#include <vector>

#include "drovi/whiteboard/pen_shape.h"
#include "drovi/whiteboard/text_caption.h"
#include "tests/drovi/whiteboard/input_string_answer.h"

namespace {

// Each test starts from a freshly built board window that is shown in SetUp, so pages, tool,
// scroll and selection begin at the dialog's defaults and mouse events reach a visible widget.
class WhiteboardEditing : public ::testing::Test {
 protected:
  void SetUp() override { board.show(); }

  // A board point as a window point with the board's scroll position.
  QPoint Window(QPoint boardPoint) {
    // Subtracts the scroll offset, then adds BoardTop so the point lands below the toolbar strip.
    // For example, board point (10, 120) with scroll (0, 100) becomes window point (10, 20 +
    // BoardTop). The scroll is read on every call, so a gesture follows a scroll set just before
    // it.
    return boardPoint - board.Model().Scroll() + QPoint(0, board.BoardTop());
  }
  // One press, a move to the midpoint, a move to the end, then a release. The single midpoint move
  // is why a stroke later holds exactly three points.
  void Drag(QPoint from, QPoint to) {
    QTest::mousePress(&board, Qt::LeftButton, {}, Window(from));
    QTest::mouseMove(&board, Window((from + to) / 2));
    QTest::mouseMove(&board, Window(to));
    QTest::mouseRelease(&board, Qt::LeftButton, {}, Window(to));
  }
  // Defaults to the left button. RightClickResetsToolAndMode passes the right button.
  void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(&board, button, {}, Window(at));
  }
  // Reads under the model lock and returns null on an empty page, so callers assert the count
  // before dereferencing.
  const CShape* Last() {
    auto lock = board.Model().Lock();
    const auto& shapes = board.Model().CurrentPage().Shapes();
    return shapes.empty() ? nullptr : shapes.back().get();
  }
  size_t Count() {
    auto lock = board.Model().Lock();
    return board.Model().CurrentPage().Count();
  }
  // Copies every tab caption in order, so a whole tab strip is compared in one expectation.
  std::vector<QString> TabTexts() const {
    std::vector<QString> texts;
    for (int i = 0; i < board.Tabs()->count(); ++i) texts.push_back(board.Tabs()->tabText(i));
    return texts;
  }

  CWhiteboardDlg board;
};

// One table row. scrollY is applied before the drag, so from, to and rect are all board
// coordinates whatever the scroll.
struct Gesture {
  const char* name;
  uint32_t tool;
  int scrollY;
  QPoint from;
  QPoint to;
  CShapeRect rect;  // for lines, boxes and ellipses
};

TEST_F(WhiteboardEditing, EachToolDragMakesOneShapeAtBoardCoordinates) {
  // The leftward box keeps its corners as dragged, (150, 160, 50, 60), and is not normalised. With
  // scroll 100, the scrolled line's window drag is (10, 20) to (60, 70) plus BoardTop, yet its
  // rect comes back as board (10, 120, 60, 170).
  const Gesture gestures[] = {
      {"line", kShapeLine, 0, {10, 20}, {110, 80}, {10, 20, 110, 80}},
      {"box", kShapeBox, 0, {50, 60}, {150, 160}, {50, 60, 150, 160}},
      {"box leftward", kShapeBox, 0, {150, 160}, {50, 60}, {150, 160, 50, 60}},
      {"ellipse", kShapeEllipse, 0, {200, 100}, {300, 180}, {200, 100, 300, 180}},
      {"line scrolled", kShapeLine, 100, {10, 120}, {60, 170}, {10, 120, 60, 170}},
      {"box scrolled", kShapeBox, 300, {20, 400}, {90, 500}, {20, 400, 90, 500}},
  };
  for (const Gesture& g : gestures) {
    SCOPED_TRACE(g.name);
    // A fresh page: no earlier shape's selection handles under the press.
    board.AddPage();
    // Set before the drag because Window() subtracts the current scroll for each mouse event.
    board.Model().SetScroll(0, g.scrollY);
    board.ChooseTool(g.tool);
    Drag(g.from, g.to);
    // ASSERT, not EXPECT, so Last() is never dereferenced when the gesture made no shape.
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(Last()->Kind(), g.tool);
    EXPECT_EQ(Last()->Rect(), g.rect);
    // A freshly drawn shape is not highlighted, unlike one picked with the select tool in the
    // selection test.
    EXPECT_FALSE(Last()->Highlighted());
  }
}

TEST_F(WhiteboardEditing, StrokesKeepEveryPointAndShowOnTheBoard) {
  // Each stroke is horizontal, 50 pixels below the visible top, under both scroll positions and
  // both tools.
  for (const int scrollY : {0, 200}) {
    for (const uint32_t tool : {kShapePen, kShapeHighlighter}) {
      SCOPED_TRACE(testing::Message() << "tool " << tool << " scroll " << scrollY);
      board.Model().SetScroll(0, scrollY);
      board.ChooseTool(tool);
      const QPoint from(40, scrollY + 50);
      const QPoint to(140, scrollY + 50);
      Drag(from, to);
      const auto* stroke = static_cast<const CPenShape*>(Last());
      ASSERT_EQ(stroke->Kind(), tool);
      // The points are stored in board coordinates, three of them because of Drag's one midpoint
      // move. At scroll 200 they are (40, 250), (90, 250) and (140, 250).
      EXPECT_EQ(stroke->Points(), (std::vector<QPoint>{from, (from + to) / 2, to}));
      EXPECT_EQ(stroke->Highlighter(), tool == kShapeHighlighter);
    }
  }
  // The pen's black stroke is on the rendered board at its window place.
  board.Model().SetScroll(0, 0);
  board.ChooseTool(kShapePen);
  Drag({300, 300}, {400, 300});
  // At scroll 0, (350, 300) is the stroke's midpoint. Masking with 0xFFFFFF drops the alpha byte,
  // so only the RGB value is required to be black.
  EXPECT_EQ(board.BoardPicture().pixel(350, 300) & 0xFFFFFF, 0u);
}

TEST_F(WhiteboardEditing, StrokeInProgressIsPaintedWithoutRenderingAgain) {
  board.ChooseTool(kShapePen);
  QTest::mousePress(&board, Qt::LeftButton, {}, Window({20, 20}));
  // The count is taken after the press, so only the two moves are measured. They must leave the
  // count unchanged while the picture already shows the stroke at (70, 20).
  const int renders = board.RenderCount();
  QTest::mouseMove(&board, Window({70, 20}));
  QTest::mouseMove(&board, Window({120, 20}));
  EXPECT_EQ(board.RenderCount(), renders);
  EXPECT_EQ(board.BoardPicture().pixel(70, 20) & 0xFFFFFF, 0u);
  QTest::mouseRelease(&board, Qt::LeftButton, {}, Window({120, 20}));
}

TEST_F(WhiteboardEditing, TextClickWithoutDragGetsEightyByThirty) {
  board.ChooseTool(kShapeText);
  // The answer is arranged before the click because the text prompt opens as a modal dialog during
  // the click.
  AnswerTextWhenModal(QStringLiteral("가나다"));
  Click({100, 120});
  ASSERT_EQ(Count(), 1u);
  const auto* text = static_cast<const CTextCaption*>(Last());
  EXPECT_EQ(text->Text(), "가나다");
  // A click without movement gives the default 80 × 30 box from the press point: (100, 120) to
  // (180, 150).
  EXPECT_EQ(text->Rect(), (CShapeRect{100, 120, 180, 150}));
}

TEST_F(WhiteboardEditing, SelectionTakesTheNewerShapeAndAnyDirection) {
  board.ChooseTool(kShapeBox);
  Drag({10, 10}, {200, 200});
  // Both boxes cover (150, 150). The click picks id 2, so the hit test prefers the later shape and
  // also accepts a rectangle whose start corner is bottom-right.
  Drag({300, 300}, {100, 100});  // right to left, over the first
  board.ChooseSelect();
  Click({150, 150});
  auto lock = board.Model().Lock();
  const CShape* selected = board.Model().Selected();
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(selected->Id(), 2u);
  EXPECT_TRUE(selected->Highlighted());
  // Picking a shape puts the editor into move mode and activates the selection frame around it.
  EXPECT_EQ(board.Editor().Mode(), EBoardMode::kMove);
  EXPECT_TRUE(board.Model().Frame().Active());
}

// The expected rectangles show the handle numbering: 1 top-left, 2 top, 3 top-right, 4 right, 5
// bottom-right, 6 bottom, 7 bottom-left, 8 left, and 9 for the whole shape, which moves every edge
// by (20, 10).
TEST_F(WhiteboardEditing, EachHandleMovesItsEdges) {
  struct Case {
    int handle;
    CShapeRect expected;
  };
  // Box 100,100 → 200,200; each handle dragged by (+20, +10).
  const Case cases[] = {
      {1, {120, 110, 200, 200}}, {2, {100, 110, 200, 200}}, {3, {100, 110, 220, 200}},
      {4, {100, 100, 220, 200}}, {5, {100, 100, 220, 210}}, {6, {100, 100, 200, 210}},
      {7, {120, 100, 200, 210}}, {8, {120, 100, 200, 200}}, {9, {120, 110, 220, 210}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handle);
    // A fresh page per case, so the only box is the one just drawn and the frame is around it.
    board.AddPage();
    board.ChooseTool(kShapeBox);
    Drag({100, 100}, {200, 200});
    QPoint handle;
    {
      auto lock = board.Model().Lock();
      handle = board.Model().Frame().HandlePoint(c.handle);
    }
    Drag(handle, handle + QPoint(20, 10));
    // Dragging a handle changes the existing box instead of drawing a second one.
    EXPECT_EQ(Count(), 1u);
    EXPECT_EQ(Last()->Rect(), c.expected);
  }
}

TEST_F(WhiteboardEditing, RightClickResetsToolAndMode) {
  board.ChooseTool(kShapeBox);
  Drag({10, 10}, {100, 100});
  Click({50, 50}, Qt::RightButton);
  // After a right click the tool is 0, the mode is back to select, and the frame is dropped.
  EXPECT_EQ(board.Editor().Tool(), 0u);
  EXPECT_EQ(board.Editor().Mode(), EBoardMode::kSelect);
  auto lock = board.Model().Lock();
  EXPECT_FALSE(board.Model().Frame().Active());
}

TEST_F(WhiteboardEditing, WidthColourAndFontReachStyleAndSelection) {
  board.ChooseTool(kShapeText);
  AnswerTextWhenModal(QStringLiteral("글"));
  // The caption drawn by this drag becomes the selection, so the style commands below apply to it.
  Drag({10, 10}, {200, 60});
  for (const int width : {1, 9}) {
    board.Editor().SetPenWidth(width);
    // The lock is taken inside the loop body, so it is released before the next SetPenWidth call.
    auto lock = board.Model().Lock();
    EXPECT_EQ(board.Model().Style().penWidth, width);
    EXPECT_EQ(board.Model().Selected()->PenWidth(), width);
  }
  board.Editor().SetPenColor(RgbRef(255, 0, 0));
  board.Editor().SetFillColor(RgbRef(0, 0, 255));
  CLogFont font;
  font.height = -20;
  board.Editor().SetFont(font);
  {
    auto lock = board.Model().Lock();
    const CShape* text = board.Model().Selected();
    EXPECT_EQ(text->PenColor(), RgbRef(255, 0, 0));
    // Setting the pen colour also sets the highlighter colour.
    EXPECT_EQ(board.Editor().HighlighterColor(), RgbRef(255, 0, 0));
    EXPECT_EQ(text->FillColor(), RgbRef(0, 0, 255));
    // Setting a fill colour makes the shape no longer hollow.
    EXPECT_FALSE(text->Hollow());
    EXPECT_EQ(text->Font().height, -20);
    EXPECT_EQ(board.Model().Style().font.height, -20);
  }
  // While recording the width reaches the style only.
  board.Producer().StartRecording();
  board.Editor().SetPenWidth(5);
  auto lock = board.Model().Lock();
  EXPECT_EQ(board.Model().Style().penWidth, 5);
  // The selection still has 9, the last width set before recording started.
  EXPECT_EQ(board.Model().Selected()->PenWidth(), 9);
}

TEST_F(WhiteboardEditing, PagesAreAddedDeletedAndRenumbered) {
  board.AddPage();
  board.AddPage();
  EXPECT_EQ(TabTexts(), (std::vector<QString>{"페이지1", "페이지2", "페이지3"}));
  // Two AddPage calls give three tabs numbered from 1, and the page added last is current.
  EXPECT_EQ(board.Tabs()->currentIndex(), 2);
  board.SelectPage(1);
  board.ChooseTool(kShapeBox);
  Drag({10, 10}, {50, 50});
  // Deleting the current page, index 1, renumbers the remaining tabs, makes index 0 current and
  // resets the tool to 0.
  board.DeletePage();
  EXPECT_EQ(TabTexts(), (std::vector<QString>{"페이지1", "페이지2"}));
  EXPECT_EQ(board.Tabs()->currentIndex(), 0);
  EXPECT_EQ(board.Editor().Tool(), 0u);
  board.DeletePage();
  // The second of these two calls finds a single page left, which stays. It holds no shapes
  // because the box was on the deleted page.
  board.DeletePage();
  EXPECT_EQ(TabTexts(), (std::vector<QString>{"페이지1"}));
  EXPECT_EQ(Count(), 0u);
}

TEST_F(WhiteboardEditing, DeleteWhileRecordingOnlyHides) {
  board.ChooseTool(kShapeBox);
  Drag({10, 10}, {50, 50});
  board.AddPage();
  board.Producer().StartRecording();
  board.SelectPage(0);
  board.DeletePage();
  // While recording, deleting page 0 keeps both tabs and hides its box instead of removing it.
  EXPECT_EQ(TabTexts(), (std::vector<QString>{"페이지1", "페이지2"}));
  ASSERT_EQ(Count(), 1u);
  EXPECT_TRUE(Last()->Hidden());
}

TEST_F(WhiteboardEditing, ScrollingStepsAndStopsAtTheEnd) {
  QScrollBar* bar = board.VerticalBar();
  // One single step is 10, and one page step adds 50 more, reaching 60. At the maximum of 544 a
  // further step stays put.
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(board.Model().Scroll().y(), 10);
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(board.Model().Scroll().y(), 60);
  bar->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(board.Model().Scroll().y(), 544);
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(board.Model().Scroll().y(), 544);
  // A wheel delta of +120, one notch upward, scrolls back one single step, from 544 to 534. The
  // scroll bar's value follows the model.
  QWheelEvent up(QPointF(100, 200), board.mapToGlobal(QPointF(100, 200)), {}, {0, 120}, Qt::NoButton,
                 Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&board, &up);
  EXPECT_EQ(board.Model().Scroll().y(), 534);
  EXPECT_EQ(bar->value(), 534);
  board.HorizontalBar()->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(board.Model().Scroll().x(), 384);
  bar->triggerAction(QAbstractSlider::SliderToMinimum);
  EXPECT_EQ(board.Model().Scroll().y(), 0);
}

}  // namespace
