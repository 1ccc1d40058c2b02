// The stage view offscreen over a real document: its stage against the
// core's composition, z-order, delete with its question, the drag and the
// busy refusal, transparency's check mark, plugged-in commands, release
// listeners, media files reaching the project, and the preview's run.
#include "drovitong/drovitong_view.h"

#include <gtest/gtest.h>

#include <QTest>
#include <vector>

#include "drovitong/compose/stage_composition.h"
#include "drovitong/document/tong_project.h"
#include "drovitong/stage/stage_widget.h"
#include "tests/drovitong/small_project.h"
#include "tests/drovitong/stage_painted_object.h"
#include "tests/drovitong/tong_stand_in_objects.h"
#include "tests/support/event_loop.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/mouse_events.h"

namespace {

// Stage size for every project the fixture opens. The expected buffers below hold kWidth * kHeight
// * 3 bytes, three per pixel, so 40 by 30 gives 3600.
constexpr int kWidth = 40;
constexpr int kHeight = 30;

class StageViewTest : public ::testing::Test {
 protected:
  StageViewTest() {
    m_view.resize(300, 200);
    // Every object the document makes comes from StandIn for the requested kind. That is what lets
    // the media case cast the added object to CStandInObject.
    m_doc.SetObjectMaker([](std::int32_t kind) { return StandIn(kind); });
    EXPECT_TRUE(OpenProject(m_doc, m_view, kWidth, kHeight, 4));  // one second: 25 slots
  }
  CTongProject& Project() { return m_doc.Project(); }
  // Adds a coded picture at (x, y) of the current slot on, named name.
  CTimelineObject* AddCoded(int id, const char* name, int x = 0, int y = 0) {
    // Each coded picture is 10 by 8 pixels, and the drag cases rely on that size to land their
    // presses inside the object.
    CTimelineObject* object = Project().AddPicture(CodedPicture(id, 10, 8));
    object->SetName(name);
    Project().MoveObject(object, x, y);
    return object;
  }
  // Reads slot 1, not the current slot, and lists placements in their stored order, where the last
  // letter is the frontmost: ToFront on A turns ABC into BCA.
  std::string Order() {
    std::string order;
    for (const CActionNode& node : Project().Slots().Slot(1)->Placements()) order += node.object->Name();
    return order;
  }
  // Dereferences FindPlacement without a check, so the object must have a placement in the current
  // slot.
  const CActionNode& PlacementOf(const CTimelineObject* object) {
    return *Project().Slots().Slot(Project().CurrentSlot())->FindPlacement(object);
  }

  // Must stay declared above m_doc: members are built in declaration order, and m_doc is built
  // from this value.
  int m_startup = 1;
  CDroviTongDoc m_doc{m_startup};
  CDroviTongView m_view;
};

TEST_F(StageViewTest, TheStageShowsTheCoresCompositionOfTheCurrentSlot) {
  AddCoded(1, "A", 2, 3);
  CTimelineObject* b = AddCoded(2, "B", 30, 25);  // partly off the stage
  // B is made transparent so the composition compared below covers a transparent placement as well
  // as an opaque one.
  Project().ToggleTransparent(b);
  m_view.RedrawStage();
  // The core's composer fills this zeroed buffer for slot 1, and the widget's frame must equal its
  // conversion to an image exactly.
  std::vector<std::uint8_t> expected(kWidth * kHeight * 3);
  CStageComposer composer;
  ASSERT_TRUE(composer.SetStage(expected, kWidth, kHeight));
  composer.ComposeSlot(*Project().Slots().Slot(1));
  EXPECT_EQ(m_view.Stage()->Frame(), FrameFormToImage(expected, kWidth, kHeight));
  // The stage sits at (30, 5) of the view, the background around it.
  const QImage shot = m_view.grab().toImage();
  // View pixel (35, 11) is stage pixel (5, 6), which falls inside A placed at (2, 3), at A's own
  // pixel (3, 3).
  EXPECT_EQ(shot.pixelColor(30 + 5, 5 + 6), QColor(200, 16 * 3 + 3 + 1, 1));
  // (10, 2) lies left of and above the stage, so it shows the view's background colour.
  EXPECT_EQ(shot.pixelColor(10, 2), QColor(0xCE, 0xDE, 0xDA));
}

TEST_F(StageViewTest, ZOrderCommandsOnThreeObjects) {
  struct Case {
    int command;
    const char* selected;
    const char* order;
  };
  const Case cases[] = {
      {kCmdToFront, "A", "BCA"},     {kCmdToBack, "A", "ABC"},      {kCmdLayerForward, "B", "ACB"},
      {kCmdLayerBack, "B", "BAC"},   {kCmdLayerBack, "A", "ABC"},  // the first cannot go back
      {kCmdToFront, "C", "ABC"},                                    // the last cannot go forward
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.selected) + " " + std::to_string(c.command));
    // Each case starts from a fresh project, so commands from earlier cases leave no trace in the
    // order.
    ASSERT_TRUE(m_doc.OnNewDocument());
    for (const char* name : {"A", "B", "C"}) AddCoded(name[0], name);
    for (const auto& object : Project().Objects())
      if (object->Name() == c.selected) Project().Select(object.get());
    // Cleared so the check below sees only what the command did. The boundary cases change nothing
    // and must leave the document unmodified.
    m_doc.SetModified(false);
    const std::string before = Order();
    m_view.OnCommand(c.command);
    EXPECT_EQ(Order(), c.order);
    EXPECT_EQ(m_doc.IsModified(), Order() != before);
  }
}

TEST_F(StageViewTest, DeleteAsksAndOnYesForgetsTheObjectEverywhere) {
  AddCoded(1, "A");
  CTimelineObject* b = AddCoded(2, "B");
  m_view.RedrawStage();
  std::vector<const CTimelineObject*> released;
  m_view.AddReleaseListener([&](const CTimelineObject* object) { released.push_back(object); });
  // Answers the first delete question with No and the second with Yes. The No leaves both objects
  // in place and tells no listener.
  CMessageBoxRecorder boxes({IDNO, IDYES});
  m_view.OnCommand(kCmdDeleteObject);
  EXPECT_EQ(Project().ObjectCount(), 2);
  EXPECT_TRUE(released.empty());
  // The delete acts on B, the last object added, as the released list shows.
  m_view.OnCommand(kCmdDeleteObject);
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(boxes.Boxes()[1].text, CDroviTongView::kDeleteQuestion);
  EXPECT_EQ(Project().ObjectCount(), 1);
  EXPECT_EQ(released, (std::vector<const CTimelineObject*>{b}));
  // The deleted object is dropped from both the project's selection and the stage's drag
  // selection, so nothing keeps pointing at it.
  EXPECT_EQ(Project().Selected(), nullptr);
  EXPECT_FALSE(m_view.Stage()->Drag().Selection().has_value());
  EXPECT_EQ(Order(), "A");
  EXPECT_TRUE(m_doc.IsModified());
  // A new project tells the listeners that every object goes.
  ASSERT_TRUE(m_doc.OnNewDocument());
  EXPECT_EQ(released.back(), nullptr);
}

TEST_F(StageViewTest, ADragMovesTheSelectedObjectAndIsRefusedWhileBusy) {
  CTimelineObject* a = AddCoded(1, "A", 3, 4);
  m_view.RedrawStage();
  m_view.show();
  CStageWidget* stage = m_view.Stage();
  const auto drag = [&](QPoint from, QPoint to) {
    QTest::mousePress(stage, Qt::LeftButton, {}, from);
    SendMouseMove(stage, to, Qt::LeftButton);
    QTest::mouseRelease(stage, Qt::LeftButton, {}, to);
  };
  // The press at (36, 12) is stage pixel (6, 7), inside A's rectangle from (3, 4). The drag's
  // delta of (10, -2) puts A at (13, 2).
  drag(QPoint(36, 12), QPoint(46, 10));
  EXPECT_EQ(PlacementOf(a).x, 13);
  EXPECT_EQ(PlacementOf(a).y, 2);
  // The arrow key moves the object by one pixel, so 13 becomes 14.
  QTest::keyClick(stage, Qt::Key_Right);
  EXPECT_EQ(PlacementOf(a).x, 14);
  for (const EViewBusy busy : {EViewBusy::kPreviewing, EViewBusy::kExporting}) {
    m_view.SetBusy(busy);
    // The press at (47, 10) is stage pixel (17, 5), inside A's rectangle now at (14, 2). Only the
    // busy state can explain why the position stays unchanged.
    drag(QPoint(47, 10), QPoint(57, 20));
    QTest::keyClick(stage, Qt::Key_Right);
    EXPECT_EQ(PlacementOf(a).x, 14);
    EXPECT_EQ(PlacementOf(a).y, 2);
    m_view.SetBusy(EViewBusy::kIdle);
  }
}

TEST_F(StageViewTest, TransparencyCarriesItsCheckMarkAndExtendingReachesTheEnd) {
  // Slot 5 holds the block placement checked below, and slot 25 is the last of the fixture's 25
  // slots.
  CTimelineObject* block = Project().AddBlock(StandIn(kTimelineBlock, "B"), 5, 25);
  ASSERT_NE(block, nullptr);
  // The command reaches the block with no explicit select. The check mark follows the placement's
  // transparent flag here and after the second toggle.
  m_view.OnCommand(kCmdTransparent);
  EXPECT_TRUE(IsTongCommandChecked(kCmdTransparent, m_view.CommandState()));
  EXPECT_EQ(Project().Slots().Slot(5)->FindPlacement(block)->transparent, 1);
  // Extending gives the block a placement in slot 25. The later toggle still clears the mark.
  m_view.OnCommand(kCmdExtendToEnd);
  EXPECT_NE(Project().Slots().Slot(25)->FindPlacement(block), nullptr);
  m_view.OnCommand(kCmdTransparent);
  EXPECT_FALSE(IsTongCommandChecked(kCmdTransparent, m_view.CommandState()));
}

TEST_F(StageViewTest, APluggedInCommandRunsOnlyWhileEnabled) {
  int runs = 0;
  m_view.SetCommandHandler(kCmdExport, [&] {
    ++runs;
    // The handler marks the view as exporting itself, and the command state then disables the same
    // command.
    m_view.SetBusy(EViewBusy::kExporting);
  });
  m_view.OnCommand(kCmdExport);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(m_view.CommandState().exporting);
  m_view.OnCommand(kCmdExport);  // disabled while exporting
  EXPECT_EQ(runs, 1);
  m_view.SetBusy(EViewBusy::kIdle);
  // An empty function removes the handler, so the command no longer runs even once the view is
  // idle.
  m_view.SetCommandHandler(kCmdExport, {});
  EXPECT_FALSE(m_view.HasCommandHandler(kCmdExport));
  m_view.OnCommand(kCmdExport);
  EXPECT_EQ(runs, 1);
}

TEST_F(StageViewTest, MediaFilesOpenedThroughTheDocumentBecomeObjects) {
  struct Case {
    const char* path;
    std::int32_t kind;  // 0: nothing added
  };
  const Case cases[] = {
      {"/m/back.jpg", kTimelinePicture}, {"/m/back.BMP", kTimelinePicture}, {"/m/anim.gif", kTimelinePicture},
      // Stand-in blocks and sounds hold no picture and no sound block: an
      // object that would show nothing is refused.
      {"/m/holes.pbl", 0},  {"/m/song.qvo", 0},
      {"/m/clip.avi", 0},  // the stand-in movie has no frames: its open fails
      {"/m/notes.txt", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // A fresh project per case, so the object count measures only this open.
    ASSERT_TRUE(m_doc.OnNewDocument());
    // Opening a media file returns true even when nothing is added. The file is added to the
    // current project rather than replacing it, so the title stays the new project's.
    EXPECT_TRUE(m_doc.OnOpenDocument(c.path));
    if (c.kind == 0) {
      EXPECT_EQ(Project().ObjectCount(), 0);
      continue;
    }
    ASSERT_EQ(Project().ObjectCount(), 1);
    const CTimelineObject& object = *Project().Objects().front();
    EXPECT_EQ(object.Kind(), c.kind);
    EXPECT_EQ(object.SourcePath(), "/없는/물체");  // the stand-in keeps its own
    EXPECT_EQ(static_cast<const CStandInObject&>(object).opened, c.path);
    EXPECT_EQ(Project().Selected(), &object);
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_doc.Title(), CDroviTongDoc::kNewTitle);
  }
}

TEST_F(StageViewTest, ThePanelsHaveTheirPlacesBesideAndUnderTheStage) {
  m_view.show();
  m_view.resize(500, 400);
  // With the view 500 by 400, the effect panel starts at x 90 (stage width 40 plus 50). It stops 5
  // pixels short of the right edge, giving a width of 405.
  EXPECT_EQ(m_view.EffectPanelRect(), QRect(kWidth + 50, 5, 500 - (kWidth + 50) - 5, 0));
  // The tool panel is full width and 50 high, starting at y 50 (stage height 30 plus 20). The
  // timeline fills from y 100 to the bottom, 300 high.
  EXPECT_EQ(m_view.ToolPanelRect(), QRect(0, kHeight + 20, 500, 50));
  EXPECT_EQ(m_view.TimelineRect(), QRect(0, kHeight + 70, 500, 400 - (kHeight + 70)));
  EXPECT_EQ(m_view.TimelinePlace()->geometry(), m_view.TimelineRect());
}

class StageViewThreads : public StageViewTest {};

TEST_F(StageViewThreads, APreviewRunsToItsEndAndLeavesTheViewIdle) {
  AddCoded(1, "A");
  m_view.OnCommand(kCmdPreview);
  EXPECT_EQ(m_view.Busy(), EViewBusy::kPreviewing);
  EXPECT_FALSE(IsTongCommandEnabled(kCmdDeleteObject, m_view.CommandState()));
  // Pumps events until the view is idle, failing if the limit of 10000 passes first.
  ASSERT_TRUE(ProcessEventsUntil([&] { return !m_view.IsBusy(); }, 10000));
  // The view shows the current slot again.
  std::vector<std::uint8_t> expected(kWidth * kHeight * 3);
  CStageComposer composer;
  ASSERT_TRUE(composer.SetStage(expected, kWidth, kHeight));
  composer.ComposeSlot(*Project().Slots().Slot(1));
  EXPECT_EQ(m_view.Stage()->Frame(), FrameFormToImage(expected, kWidth, kHeight));
}

TEST_F(StageViewThreads, StopAndANewProjectEndAPreviewAtOnce) {
  AddCoded(1, "A");
  m_view.OnCommand(kCmdPreview);
  // Stop ends the preview at once: the view is idle without any event processing.
  m_view.OnCommand(kCmdStopPreview);
  EXPECT_EQ(m_view.Busy(), EViewBusy::kIdle);
  m_view.OnCommand(kCmdPreview);
  ASSERT_EQ(m_view.Busy(), EViewBusy::kPreviewing);
  // The project goes while the worker runs: the view stops it first.
  ASSERT_TRUE(m_doc.OnNewDocument());
  EXPECT_EQ(m_view.Busy(), EViewBusy::kIdle);
  // Nothing posted by the stopped run reaches the new project's view.
  ProcessEventsUntil([] { return false; }, 100);
  EXPECT_EQ(Project().ObjectCount(), 0);
}

}  // namespace
