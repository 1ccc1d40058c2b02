// The timeline panel offscreen in a real view with its panels installed:
// which row a click hits, where the position line stands, the scroll bars'
// clamps, the refusals while busy, a selection reaching the document, the
// stage and the listener, and the release listener's resets.
#include "drovitong/panels/timeline_panel.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

#include "drovitong/document/tong_project.h"
#include "drovitong/drovitong_view.h"
#include "drovitong/panels/time_ruler.h"
#include "drovitong/panels/timeline_panel_math.h"
#include "drovitong/panels/view_panels.h"
#include "drovitong/stage/stage_widget.h"
#include "platform/work_folders.h"
#include "tests/drovitong/small_project.h"
#include "tests/drovitong/stage_painted_object.h"
#include "tests/drovitong/tong_stand_in_objects.h"
#include "tests/support/event_loop.h"
#include "tests/support/message_box_recorder.h"

namespace {

// Rows are 25 pixels high from y 51, and a hit needs x in 5..379, a drawn row and an object behind
// it. The index counts from firstRow, so y 76 with firstRow 4 is the second shown row, object 5.
// With firstRow 8 and 9 objects, only y 51 finds one.
TEST(TimelinePanelMath, ARowClickHitsOnlyDrawnRowsOfObjects) {
  // A 400 × 200 panel draws rows at y 51, 76, 101 and 126 (the next would
  // pass 175).
  struct Case {
    int x, y, firstRow, count;
    std::optional<int> index;
  };
  const Case cases[] = {
      {5, 51, 0, 3, 0},              // the first row's corner
      {379, 75, 0, 3, 0},            // the right edge is width − 20, left out
      {380, 60, 0, 3, std::nullopt},  // right of width − 20
      {4, 60, 0, 3, std::nullopt},    // left of the rows
      {100, 50, 0, 3, std::nullopt},  // the ruler's last line
      {100, 76, 0, 3, 1},
      {100, 101, 0, 3, 2},
      {100, 126, 0, 3, std::nullopt},   // below the last object's row
      {100, 126, 0, 9, 3},
      {100, 151, 0, 9, std::nullopt},   // below the last drawn row
      {100, 76, 4, 9, 5},               // from the first shown object
      {100, 51, 8, 9, 8},
      {100, 76, 8, 9, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TimelineRowAt(c.x, c.y, 400, 200, c.firstRow, c.count), c.index) << c.x << "," << c.y;
  // A row counts only if it ends by height − 25. At 200 the row at 151 ends at 176, past 175, so
  // there are 4 rows. At 101 the first row ends at 76, exactly 101 − 25, and counts. At 100 it
  // does not.
  EXPECT_EQ(TimelineVisibleRows(200), 4);
  EXPECT_EQ(TimelineVisibleRows(101), 1);
  EXPECT_EQ(TimelineVisibleRows(100), 0);
}

TEST(TimelinePanelMath, TheLastStepAndTheLineStayInsideTheVisibleSteps) {
  // From first step 0 on a 400-wide panel the last step is 26, whose line stands at 165 + 8 × 26 =
  // 373.
  EXPECT_EQ(TimelineLastStep(0, 400), 26);
  EXPECT_EQ(TimelineLastStep(10, 197), 10);
  // At widths 197 and 100 no step past the first fits, and the result is kept at the first step.
  EXPECT_EQ(TimelineLastStep(10, 100), 10);  // narrower than 190: never before the first
  struct Case {
    int position, first, last;
    std::optional<int> x;
  };
  // The line stands at 165 + 8 × (position − first) only while first ≤ position ≤ last. Position
  // 27 past last 26, and position 4 before first 5, give no line.
  const Case cases[] = {
      {0, 0, 26, 165}, {26, 0, 26, 373}, {27, 0, 26, std::nullopt}, {4, 5, 30, std::nullopt}, {5, 5, 30, 165},
  };
  for (const Case& c : cases) EXPECT_EQ(TimelineLineX(c.position, c.first, c.last), c.x) << c.position;
}

constexpr int kStageWidth = 40;
constexpr int kStageHeight = 30;
// At 25 slots a second, this makes a document of 50 seconds.
constexpr int kLength = 200;  // quarter seconds

class TimelinePanelTest : public ::testing::Test {
 protected:
  // The view is shown at 500 × 400, and the constructor waits until the panel is laid out wider
  // than 300 and taller than 150. Before that, the row and ruler clicks below could miss the
  // panel's areas.
  TimelinePanelTest() {
    m_doc.SetObjectMaker([](std::int32_t kind) { return StandIn(kind); });
    EXPECT_TRUE(OpenProject(m_doc, m_view, kStageWidth, kStageHeight, kLength));
    m_panels = InstallViewPanels(m_view, m_folders);
    m_view.resize(500, 400);
    m_view.show();
    EXPECT_TRUE(ProcessEventsUntil([this] { return Panel().width() > 300 && Panel().height() > 150; }));
  }
  CTongProject& Project() { return m_doc.Project(); }
  CTimelinePanelDlg& Panel() { return *m_panels.timeline; }
  CTimelineObject* AddCoded(int id, const char* name) {
    CTimelineObject* object = Project().AddPicture(CodedPicture(id, 10, 8));
    object->SetName(name);
    return object;
  }
  void ClickRow(int row) {
    // The click is at x 50, inside the rows' columns, and 10 pixels into the row, so it hits the
    // row's body and not its edge.
    QTest::mouseClick(&Panel(), Qt::LeftButton, {}, QPoint(50, TimelineRowY(row) + 10));
  }
  void ClickRulerAt(int quarterFromFirst) {
    // The first visible step sits at x 165, with 8 pixels a quarter second, and y 30 lies inside
    // the 50-pixel ruler. The argument therefore counts from the first shown step, not from zero.
    QTest::mouseClick(Panel().Ruler(), Qt::LeftButton, {}, QPoint(165 + 8 * quarterFromFirst, 30));
  }
  // Where the position line crosses the strip between the rows and the bar.
  std::optional<int> LineSeenAt() {
    // The scan runs one pixel above the horizontal bar and stops before the vertical bar's
    // columns. It returns the first pure red column.
    const QImage shot = Panel().grab().toImage();
    const int y = Panel().height() - kTimelineBarThickness - 1;
    for (int x = 0; x < shot.width() - kTimelineBarThickness; ++x)
      if (shot.pixelColor(x, y) == QColor(255, 0, 0)) return x;
    return std::nullopt;
  }

  // Members are built in declaration order, and m_doc takes m_startup, so this must stay declared
  // above it.
  int m_startup = 1;
  CDroviTongDoc m_doc{m_startup};
  CDroviTongView m_view;
  WorkFolders m_folders;
  ViewPanels m_panels;
};

TEST(TimelinePanelShown, OnlyOnceADocumentIsSetUp) {
  int startup = 1;
  CDroviTongDoc doc{startup};
  CDroviTongView view;
  WorkFolders folders;
  doc.SetView(&view);
  view.SetDocument(&doc);
  doc.SetSettingsAsker([](TongProjectSettings& settings) {
    settings.width = kStageWidth;
    settings.height = kStageHeight;
    return true;
  });
  // This first call stands for the start-up document, which leaves the view not set up. The panel
  // is installed after it and stays hidden until the second call succeeds.
  doc.OnNewDocument();  // the start-up document: nothing set up yet
  const ViewPanels panels = InstallViewPanels(view, folders);
  view.resize(500, 400);
  view.show();
  ASSERT_TRUE(ProcessEventsUntil([&view] { return view.isVisible(); }));
  EXPECT_FALSE(panels.timeline->isVisible());
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_TRUE(ProcessEventsUntil([&panels] { return panels.timeline->isVisible(); }));
}

TEST_F(TimelinePanelTest, TheChildrenTakeTheirPlaces) {
  const int w = Panel().width();
  const int h = Panel().height();
  // The ruler takes the top 50 pixels and the horizontal bar the bottom 20. The vertical bar fills
  // the 20-pixel right column between them, h − 50 − 20 high.
  EXPECT_EQ(Panel().Ruler()->geometry(), QRect(0, 0, w, 50));
  EXPECT_EQ(Panel().HorizontalBar()->geometry(), QRect(0, h - 20, w, 20));
  EXPECT_EQ(Panel().VerticalBar()->geometry(), QRect(w - 20, 50, 20, h - 70));
  // The horizontal range reaches the document's length in quarter seconds.
  EXPECT_EQ(Panel().HorizontalBar()->maximum(), kLength);
}

TEST_F(TimelinePanelTest, ARulerClickSetsThePositionAndSeeksTheDocument) {
  AddCoded(1, "A");
  ClickRulerAt(8);  // two seconds
  EXPECT_EQ(Panel().Position(), 8);
  // Position 8 at 25 slots a second lands on slot 51. Position 0 matches slot 1, as the busy test
  // shows.
  EXPECT_EQ(Project().CurrentSlot(), 2 * 25 + 1);
  EXPECT_EQ(Panel().FirstStep(), 0);
  EXPECT_EQ(LineSeenAt(), 165 + 8 * 8);
}

TEST_F(TimelinePanelTest, TheLineIsHiddenOutsideTheVisibleSteps) {
  ClickRulerAt(3);
  ASSERT_EQ(LineSeenAt(), 165 + 3 * 8);
  // With first step 4, position 3 lies left of the window, so the line has no place.
  Panel().HorizontalBar()->setValue(4);  // the position is now before the first step
  EXPECT_EQ(Panel().FirstStep(), 4);
  EXPECT_EQ(Panel().Position(), 3);  // scrolling never moves the current time
  EXPECT_EQ(LineSeenAt(), std::nullopt);
  // Counted from first step 4, this puts the position at LastStep itself. Scrolling back to 0 then
  // shifts the last step 4 lower, below the position.
  ClickRulerAt(Panel().LastStep() - 4);
  EXPECT_EQ(LineSeenAt(), 165 + 8 * (Panel().LastStep() - 4));
  Panel().HorizontalBar()->setValue(0);  // now after the last step
  EXPECT_LT(Panel().LastStep(), Panel().Position());
  EXPECT_EQ(LineSeenAt(), std::nullopt);
}

TEST_F(TimelinePanelTest, TheScrollBarsClamp) {
  for (int i = 0; i < 5; ++i) AddCoded(i + 1, "O");
  m_view.RedrawStage();  // as every edit ends; the panel's ranges follow
  // With five objects the vertical maximum is 4, one less than the count.
  ASSERT_TRUE(ProcessEventsUntil([this] { return Panel().VerticalBar()->maximum() == 4; }));
  QScrollBar& horizontal = *Panel().HorizontalBar();
  struct Step {
    QAbstractSlider::SliderAction action;
    int first;
  };
  // From 1, a page of 120 steps gives 121. The next page and single step stop at the length, 200,
  // and a page back from there gives 80.
  const Step steps[] = {
      {QAbstractSlider::SliderSingleStepSub, 0},  {QAbstractSlider::SliderSingleStepAdd, 1},
      {QAbstractSlider::SliderPageStepAdd, 121},  {QAbstractSlider::SliderPageStepAdd, kLength},
      {QAbstractSlider::SliderSingleStepAdd, kLength}, {QAbstractSlider::SliderPageStepSub, kLength - 120},
      {QAbstractSlider::SliderToMinimum, 0},      {QAbstractSlider::SliderToMaximum, kLength},
  };
  for (const Step& step : steps) {
    horizontal.triggerAction(step.action);
    EXPECT_EQ(Panel().FirstStep(), step.first) << step.action;
    EXPECT_EQ(Panel().Ruler()->Current(), 0);  // the ruler keeps the current time
  }
  QScrollBar& vertical = *Panel().VerticalBar();
  const Step rows[] = {
      {QAbstractSlider::SliderSingleStepSub, 0}, {QAbstractSlider::SliderSingleStepAdd, 1},
      {QAbstractSlider::SliderToMaximum, 4},     {QAbstractSlider::SliderSingleStepAdd, 4},
      {QAbstractSlider::SliderToMinimum, 0},
  };
  for (const Step& step : rows) {
    vertical.triggerAction(step.action);
    EXPECT_EQ(Panel().FirstRow(), step.first) << step.action;
  }
  // With first row 3, the panel's row 0 shows the fourth object, Objects()[3].
  vertical.setValue(3);
  ClickRow(0);
  EXPECT_EQ(Project().Selected(), Project().Objects()[3].get());
}

TEST_F(TimelinePanelTest, ClicksAndTimeScrollingAreRefusedWhileBusy) {
  CTimelineObject* a = AddCoded(1, "A");
  m_view.SetBusy(EViewBusy::kExporting);
  // Clearing the selection first means a refused click leaves nullptr rather than a stale pick.
  Project().Select(nullptr);
  ClickRow(0);
  EXPECT_EQ(Project().Selected(), nullptr);
  EXPECT_FALSE(a->IsSelected());
  ClickRulerAt(5);
  EXPECT_EQ(Panel().Position(), 0);
  EXPECT_EQ(Project().CurrentSlot(), 1);
  Panel().HorizontalBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(Panel().FirstStep(), 0);
  EXPECT_EQ(Panel().HorizontalBar()->value(), 0);
  // A published time moves the ruler only: the panel's own position stays where it was.
  Panel().ShowPublishedTime(12);  // the worker's time reaches the ruler alone
  EXPECT_EQ(Panel().Ruler()->Current(), 12);
  EXPECT_EQ(Panel().Position(), 0);
  m_view.SetBusy(EViewBusy::kIdle);
  ClickRow(0);
  EXPECT_EQ(Project().Selected(), a);
}

TEST_F(TimelinePanelTest, ARowClickSelectsForTheDocumentTheStageAndTheListener) {
  CTimelineObject* a = AddCoded(1, "A");
  CTimelineObject* b = AddCoded(2, "B");
  Project().MoveObject(b, 7, 9);
  std::vector<const CTimelineObject*> told;
  // The listener records each object handed to it, in order, so the vector shows every selection
  // made.
  Panel().SetSelectionListener([&told](CTimelineObject* object) { told.push_back(object); });
  ClickRow(0);
  ClickRow(1);
  EXPECT_EQ(Project().Selected(), b);
  EXPECT_TRUE(b->IsSelected());
  EXPECT_FALSE(a->IsSelected());
  EXPECT_EQ(told, (std::vector<const CTimelineObject*>{a, b}));
  const auto& selection = m_view.Stage()->Drag().Selection();
  ASSERT_TRUE(selection.has_value());
  // The stage's drag selection follows the object moved to (7, 9), offset by the stage origin.
  EXPECT_EQ(selection->left, 30 + 7);  // the stage's origin sits at (30, 5)
  EXPECT_EQ(selection->top, 5 + 9);
  // With two objects, row 2 has no object behind it, and the selection stays on b.
  QTest::mouseClick(&Panel(), Qt::LeftButton, {}, QPoint(50, TimelineRowY(2) + 10));  // below the last row
  EXPECT_EQ(Project().Selected(), b);
}

TEST_F(TimelinePanelTest, NewAndDeleteStartThePanelAgain) {
  for (int i = 0; i < 3; ++i) AddCoded(i + 1, "O");
  m_view.RedrawStage();
  ASSERT_TRUE(ProcessEventsUntil([this] { return Panel().VerticalBar()->maximum() == 2; }));
  std::vector<const CTimelineObject*> told;
  Panel().SetSelectionListener([&told](CTimelineObject* object) { told.push_back(object); });
  // At first row 2 the panel's row 0 holds the third object, which the delete below removes.
  Panel().VerticalBar()->setValue(2);
  ClickRow(0);
  // The recorder supplies IDYES as the answer to any message box the delete shows.
  CMessageBoxRecorder boxes({IDYES});
  m_view.OnCommand(kCmdDeleteObject);
  // After the delete the listener is told of no selection, with nullptr.
  EXPECT_EQ(told.back(), nullptr);
  EXPECT_TRUE(ProcessEventsUntil([this] { return Panel().VerticalBar()->maximum() == 1; }));
  // The first row is clamped into the new range, whose maximum is 1.
  EXPECT_LE(Panel().FirstRow(), 1);
  ClickRulerAt(6);
  Panel().HorizontalBar()->setValue(3);
  // A new document resets the rows, the time scroll, the position and the ruler to 0, although the
  // ruler and the scroll bar were moved just before.
  ASSERT_TRUE(m_doc.OnNewDocument());
  EXPECT_TRUE(ProcessEventsUntil([this] { return Panel().VerticalBar()->maximum() == 0; }));
  EXPECT_EQ(Panel().FirstRow(), 0);
  EXPECT_EQ(Panel().FirstStep(), 0);
  EXPECT_EQ(Panel().Position(), 0);
  EXPECT_EQ(Panel().Ruler()->Current(), 0);
}

}  // namespace
