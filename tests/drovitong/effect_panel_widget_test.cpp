// The effect panel offscreen in a real view: its lists and columns, the
// action times, every command's refusals, DELACT's question, the volume, the
// rendered effects through the buttons (and a failure that leaves nothing),
// the two effect windows and the wiring to the timeline and the view.
#include "drovitong/panels/effect_panel.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "drovitong/compose/raster_operation.h"
#include "drovitong/panels/effect_tables.h"
#include "drovitong/panels/timeline_panel.h"
#include "drovitong/panels/timeline_panel_math.h"
#include "drovitong/panels/time_ruler.h"
#include "drovitong/stage/effect_preview_window.h"
#include "drovitong/timeline/block_object.h"
#include "tests/drovitong/effect_panel_widget_fixture.h"
#include "tests/support/message_box_recorder.h"

namespace {

using EffectPanelWidgetTest = EffectPanelWidgetFixture;

// Indexes into the panel's lists; a chosen end effect is stored with action code 50 + its index,
// so SRCAND becomes 63 and the cross fade 51.
constexpr int kFadeIn = 2;         // start list
constexpr int kCrossFadeAway = 1;  // end list
constexpr int kShrinkHeight = 6;
constexpr int kSrcAnd = 13;

void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

TEST_F(EffectPanelWidgetTest, TheListsHoldTheTablesAsTheyStand) {
  EXPECT_EQ(Panel().ActionList()->headerItem()->text(0).toStdString(), "시간");
  EXPECT_EQ(Panel().ActionList()->headerItem()->text(1).toStdString(), "효과/내용");
  ASSERT_EQ(Panel().StartList()->count(), 15);
  ASSERT_EQ(Panel().EndList()->count(), 18);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(Panel().StartList()->itemText(i).toStdString(), StartEffects()[i].listText);
  for (int i = 0; i < 18; ++i) EXPECT_EQ(Panel().EndList()->itemText(i).toStdString(), EndEffects()[i].listText);
  EXPECT_EQ(Panel().StartList()->itemText(kFadeIn).toStdString(), "페이드 인");
  EXPECT_EQ(Panel().EndList()->itemText(kSrcAnd).toStdString(), "SRCAND");
  EXPECT_EQ(Panel().VolumeSlider()->minimum(), 0);
  EXPECT_EQ(Panel().VolumeSlider()->maximum(), 16);
}

// Action times read (slot − 1) × 40 ms: slot 26 shows 000:01:000 and slot 40 shows 39 × 40 = 1560
// ms, 000:01:560.
TEST_F(EffectPanelWidgetTest, TheActionListShowsEachEntrysTimeAndText) {
  CTimelineObject* object = AddChosen(1, 26, 4, 2, "제목");
  EXPECT_EQ(Rows(), std::vector<std::string>{"000:01:000|제목"});
  GoTo(40);
  Panel().EndList()->setCurrentIndex(kSrcAnd);
  Click(Panel().EndButton());
  EXPECT_EQ(Rows(), (std::vector<std::string>{"000:01:000|제목", "000:01:560|SOURCE AND "}));
  EXPECT_EQ(object->Actions().back().code, 50 + kSrcAnd);
  EXPECT_TRUE(m_doc.IsModified());
}

// Each command on a document that must not change: what it refuses.
struct Command {
  const char* name;
  std::function<void(CEffectPanelDlg&)> run;
};

// One entry per panel control; the delete entry selects the first action row when there is one, so
// the question would be reached if the refusal checks let it through.
const Command kCommands[] = {
    {"rendered start", [](CEffectPanelDlg& p) { p.StartList()->setCurrentIndex(kFadeIn); Click(p.StartButton()); }},
    {"rendered end", [](CEffectPanelDlg& p) { p.EndList()->setCurrentIndex(kCrossFadeAway); Click(p.EndButton()); }},
    {"field end", [](CEffectPanelDlg& p) { p.EndList()->setCurrentIndex(kSrcAnd); Click(p.EndButton()); }},
    {"volume", [](CEffectPanelDlg& p) { p.VolumeSlider()->setValue(3); }},
    {"delete", [](CEffectPanelDlg& p) {
       if (QTreeWidgetItem* first = p.ActionList()->topLevelItem(0)) first->setSelected(true);
       Click(p.DeleteButton());
     }},
};

// Every box would be answered yes, so a command that slipped past a refusal would go through. Each
// pass checks that no object, action, slot volume (16), raster operation, modified flag or block
// file changed; the first refusal sets the view busy, the second makes it idle again and clears
// the panel's object.
TEST_F(EffectPanelWidgetTest, EveryCommandIsRefusedWhileBusyOrWithoutAnObject) {
  CMessageBoxRecorder boxes({IDYES, IDYES, IDYES, IDYES, IDYES});
  CTimelineObject* object = AddChosen(1, 20);
  GoTo(30);
  const auto actions = object->Actions();
  for (const auto& refusal : std::vector<std::pair<const char*, std::function<void()>>>{
           {"busy", [this] { m_view.SetBusy(EViewBusy::kPreviewing); }},
           {"no object", [this] { m_view.SetBusy(EViewBusy::kIdle); Panel().SetObject(nullptr); }}}) {
    refusal.second();
    for (const Command& command : kCommands) {
      SCOPED_TRACE(std::string(refusal.first) + ": " + command.name);
      command.run(Panel());
      EXPECT_EQ(Project().ObjectCount(), 1);
      EXPECT_EQ(object->Actions(), actions);
      EXPECT_EQ(At(30, object)->volume, 16);
      EXPECT_EQ(At(30, object)->rasterOperation, kRasterSrcCopy);
      EXPECT_FALSE(m_doc.IsModified());
      EXPECT_EQ(BlockFiles(), 0);
      // Restores the lists and the slider for the next command.
      Panel().StartList()->setCurrentIndex(0);
      Panel().EndList()->setCurrentIndex(0);
    }
  }
  EXPECT_TRUE(boxes.Boxes().empty());  // DELACT never asked
}

// At slot 10 the object, which starts at 20, is not in the current slot, so both end effects are
// refused; at slot 30 index 0 of either list still changes nothing, because that entry is not an
// effect.
TEST_F(EffectPanelWidgetTest, EndEffectsNeedTheObjectInTheCurrentSlotAndAnIndex) {
  CTimelineObject* object = AddChosen(1, 20);
  const auto actions = object->Actions();
  GoTo(10);  // before the object
  for (int index : {kCrossFadeAway, kSrcAnd}) {
    Panel().EndList()->setCurrentIndex(index);
    Click(Panel().EndButton());
  }
  GoTo(30);
  Panel().EndList()->setCurrentIndex(0);
  Click(Panel().EndButton());
  Panel().StartList()->setCurrentIndex(0);
  Click(Panel().StartButton());
  EXPECT_EQ(object->Actions(), actions);
  EXPECT_EQ(Project().ObjectCount(), 1);
  EXPECT_FALSE(m_doc.IsModified());
}

// The rendered start and end effects need a picture, so both add no block, leave the object in
// place and unhidden and keep the document unmodified; the field effect SRCAND only sets slot 30's
// raster operation, so it still applies.
TEST_F(EffectPanelWidgetTest, AnObjectWithoutAPictureGetsFieldEffectsButNoRenderedOnes) {
  Project().SetCurrentSlot(1);
  CTimelineObject* object = Project().AddPicture(StandIn(kTimelinePicture));  // no picture
  Panel().SetObject(object);
  GoTo(30);
  kCommands[0].run(Panel());
  kCommands[1].run(Panel());
  EXPECT_EQ(Project().ObjectCount(), 1);
  EXPECT_EQ(BlockFiles(), 0);
  EXPECT_EQ(SlotsOf(object).front(), 1);
  EXPECT_EQ(At(30, object)->hidden, 0);
  EXPECT_FALSE(m_doc.IsModified());
  kCommands[2].run(Panel());
  EXPECT_EQ(At(30, object)->rasterOperation, EndEffectRasterOperation(kSrcAnd));
  EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(EffectPanelWidgetTest, DeletingAnActionAsksFirstAndNoKeepsIt) {
  // The first question is answered no and the second yes; the first delete click, with no row
  // chosen, uses neither answer.
  CMessageBoxRecorder boxes({IDNO, IDYES});
  CTimelineObject* object = AddChosen(1, 20);
  GoTo(30);
  Panel().EndList()->setCurrentIndex(kSrcAnd);
  Click(Panel().EndButton());
  m_doc.SetModified(false);
  Click(Panel().DeleteButton());  // no row chosen: nothing asked
  EXPECT_TRUE(boxes.Boxes().empty());
  // Row 1 is the SRCAND entry added at slot 30; row 0 is the object's own placing entry.
  Panel().ActionList()->topLevelItem(1)->setSelected(true);
  ASSERT_EQ(Panel().ChosenAction(), 1);
  Click(Panel().DeleteButton());
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "설정된 액션을 삭제 합니다.");
  // The low four style bits hold the button set, here yes and no.
  EXPECT_EQ(boxes.Boxes()[0].style & 0xF, MB_YESNO);
  EXPECT_EQ(object->Actions().size(), 2u);
  EXPECT_FALSE(m_doc.IsModified());
  // Removing the SRCAND entry also puts slot 30 back to a plain copy and clears the chosen row to
  // −1.
  Click(Panel().DeleteButton());
  EXPECT_EQ(object->Actions().size(), 1u);
  EXPECT_EQ(At(30, object)->rasterOperation, kRasterSrcCopy);
  EXPECT_EQ(Rows().size(), 1u);
  EXPECT_EQ(Panel().ChosenAction(), -1);
  EXPECT_TRUE(m_doc.IsModified());
}

// The volume holds from the current slot 30 to the end (75) and leaves slot 29 at 16; its row time
// is 29 × 40 = 1160 ms. Going to slot 25 or 50 sets the slider from that slot's stored volume, 16
// or 5.
TEST_F(EffectPanelWidgetTest, TheVolumeSetsTheCurrentSlotOnAndTheSliderFollowsTheDocument) {
  CTimelineObject* object = AddChosen(1, 20);
  GoTo(30);
  Panel().VolumeSlider()->setValue(5);
  EXPECT_EQ(At(29, object)->volume, 16);
  EXPECT_EQ(At(30, object)->volume, 5);
  EXPECT_EQ(At(30, object)->marker, 100);
  EXPECT_EQ(At(75, object)->volume, 5);
  EXPECT_EQ(Rows().back(), "000:01:160|볼륨:5");
  EXPECT_TRUE(m_doc.IsModified());
  GoTo(25);
  EXPECT_EQ(Panel().VolumeSlider()->value(), 16);
  GoTo(50);
  EXPECT_EQ(Panel().VolumeSlider()->value(), 5);
}

// A fade in from slot 1 renders a 25-frame block written as one file whose path starts with the
// picture folder (rfind at 0 tests the prefix), and it moves the object one second on, to slot 26.
TEST_F(EffectPanelWidgetTest, FadeInBecomesABlockInThePictureFolderAndShiftsTheObject) {
  CTimelineObject* object = AddChosen(7, 1, 4, 2, "글");
  Panel().StartList()->setCurrentIndex(kFadeIn);
  Click(Panel().StartButton());
  ASSERT_EQ(Project().ObjectCount(), 2);
  auto* block = dynamic_cast<CBlockObject*>(Project().Objects().back().get());
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->Name(), "페이드인[글]");
  EXPECT_EQ(block->FrameCount(), 25);
  EXPECT_EQ(BlockFiles(), 1);
  EXPECT_EQ(block->SourcePath().rfind(m_pictures.Path(), 0), 0u);
  EXPECT_EQ(SlotsOf(object).front(), 26);
  EXPECT_EQ(object->Actions().front().text, "점차 밝아짐 (페이드인)");
  EXPECT_TRUE(m_doc.IsModified());
  // Frame 0 is black; frame 12 is trunc(0.48 × the picture).
  const auto pixel = [&](int frame) {
    CActionNode node;
    node.frameIndex = frame;
    CPictureLease lease = block->PictureFor(node);
    return std::vector<std::uint8_t>(lease.Pixels().begin(), lease.Pixels().begin() + 3);
  };
  EXPECT_EQ(pixel(0), (std::vector<std::uint8_t>{0, 0, 0}));
  const Pixel coded = Coded(7, 0, 1);  // the bottom row's first pixel
  // Frame 12 of 25 gives r = 0.48; each channel is truncated separately, as the uint8_t casts do.
  const float r = 12.0f / 25.0f;
  EXPECT_EQ(pixel(12), (std::vector<std::uint8_t>{std::uint8_t(r * coded[0]), std::uint8_t(r * coded[1]),
                                                  std::uint8_t(r * coded[2])}));
}

// The solid 320 × 240 picture under the object is what the cross fade blends into; applied at slot
// 30, the 25-frame block takes slots 30 to 54 and the object is hidden from 30 to the end.
TEST_F(EffectPanelWidgetTest, AnEndCrossFadeBlendsIntoTheStageBehindAndHidesTheObject) {
  Project().SetCurrentSlot(1);
  Project().AddPicture(SolidPicture({10, 20, 30}, kStageWidth, kStageHeight));
  CTimelineObject* object = AddChosen(3, 1);
  GoTo(30);
  Panel().EndList()->setCurrentIndex(kCrossFadeAway);
  Click(Panel().EndButton());
  ASSERT_EQ(Project().ObjectCount(), 3);
  auto* block = dynamic_cast<CBlockObject*>(Project().Objects().back().get());
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->Name(), "페이드아웃 겹치기[그림]");
  EXPECT_EQ(SlotsOf(block).front(), 30);
  EXPECT_EQ(SlotsOf(block).back(), 54);
  EXPECT_EQ(At(29, object)->hidden, 0);
  EXPECT_EQ(At(30, object)->hidden, 1);
  EXPECT_EQ(At(75, object)->hidden, 1);
  EXPECT_EQ(object->Actions().back(), (ActionEntry{51, 30, "뒷배경과 겹치면서 어두워짐 (페이드 아웃)"}));
  // Frame 24 is the block's last, where r = 24⁄25 = 0.96.
  CActionNode last;
  last.frameIndex = 24;
  CPictureLease lease = block->PictureFor(last);
  // r = 0.96: trunc((1 − r) × object) + trunc(r × the solid picture behind it).
  const Pixel coded = Coded(3, 0, 1);
  const float r = 24.0f / 25.0f;
  EXPECT_EQ(lease.Pixels()[0], std::uint8_t(std::uint8_t((1.0f - r) * coded[0]) + std::uint8_t(r * 10)));
  EXPECT_EQ(lease.Pixels()[2], std::uint8_t(std::uint8_t((1.0f - r) * coded[2]) + std::uint8_t(r * 30)));
}

// The object starts at 10; shrinking at slot 20 puts a block there and moves every placement 25
// slots on, 10 to 35 and 20 to 45, and its start grows by 4 quarters. Action code 56 is 50 +
// kShrinkHeight.
TEST_F(EffectPanelWidgetTest, AShrinkHidesTheObjectAndMovesItASecondLater) {
  CTimelineObject* object = AddChosen(3, 10);
  const std::int32_t start = object->Start();
  GoTo(20);
  Panel().EndList()->setCurrentIndex(kShrinkHeight);
  Click(Panel().EndButton());
  ASSERT_EQ(Project().ObjectCount(), 2);
  EXPECT_EQ(SlotsOf(Project().Objects().back().get()).front(), 20);
  EXPECT_EQ(SlotsOf(object).front(), 35);
  EXPECT_EQ(At(44, object)->hidden, 0);  // what stood at 19
  EXPECT_EQ(At(45, object)->hidden, 1);  // what stood at 20
  EXPECT_EQ(object->Start(), start + 4);
  EXPECT_EQ(object->Actions().back(), (ActionEntry{56, 20, "수평으로 작아지기"}));
}

// A picture folder that does not exist makes the block unwritable: each of the two rendered
// commands shows one file error box and leaves objects, slots, actions and the modified flag as
// they were.
TEST_F(EffectPanelWidgetTest, ABlockThatCannotBeWrittenSaysSoAndChangesNothing) {
  CMessageBoxRecorder boxes;
  Panel().SetPictureFolder(m_pictures.Path() + "없는 폴더/");
  CTimelineObject* object = AddChosen(1, 1);
  GoTo(30);
  const auto actions = object->Actions();
  for (const Command* command : {&kCommands[0], &kCommands[1]}) {
    SCOPED_TRACE(command->name);
    command->run(Panel());
    EXPECT_EQ(Project().ObjectCount(), 1);
    EXPECT_EQ(SlotsOf(object).front(), 1);
    EXPECT_EQ(At(30, object)->hidden, 0);
    EXPECT_EQ(object->Actions(), actions);
    EXPECT_FALSE(m_doc.IsModified());
  }
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_NE(boxes.Boxes()[0].text.find("파일 에러 입니다."), std::string::npos);
  EXPECT_EQ(BlockFiles(), 0);
}

// The start window runs as soon as a start effect is chosen for the object, but the end window
// needs the object in the current slot: at 10 it stays stopped, at 30 it runs code 63. Index 0
// clears the end window's effect, and clearing the object stops both windows and empties the list.
TEST_F(EffectPanelWidgetTest, TheWindowsRunTheChosenEffectsAndStopWithTheSelection) {
  EXPECT_FALSE(Panel().StartWindow()->WorkImage().isNull()) << "the sample pictures were not read";
  EXPECT_FALSE(Panel().StartWindow()->IsRunning());
  CTimelineObject* object = AddChosen(1, 20);
  GoTo(10);
  Panel().StartList()->setCurrentIndex(kFadeIn);
  Panel().EndList()->setCurrentIndex(kSrcAnd);
  EXPECT_TRUE(Panel().StartWindow()->IsRunning());
  EXPECT_EQ(Panel().StartWindow()->Effect(), kFadeIn);
  EXPECT_FALSE(Panel().EndWindow()->IsRunning());  // not in the current slot
  GoTo(30);
  EXPECT_TRUE(Panel().EndWindow()->IsRunning());
  EXPECT_EQ(Panel().EndWindow()->Effect(), 50 + kSrcAnd);
  Panel().EndList()->setCurrentIndex(0);
  EXPECT_EQ(Panel().EndWindow()->Effect(), 0);
  Panel().SetObject(nullptr);
  for (CEffectPreviewWindow* window : {Panel().StartWindow(), Panel().EndWindow()}) {
    EXPECT_FALSE(window->IsRunning());
    EXPECT_EQ(window->Effect(), 0);
  }
  EXPECT_TRUE(Rows().empty());
  (void)object;
}

// The second object starts at slot 40, so ruler slot 7 is before it and the end window stays
// stopped, while slot 51 is inside it. The move then shows at 50 × 40 = 2000 ms, 000:02:000.
TEST_F(EffectPanelWidgetTest, TheTimelinesSelectionAndPositionReachThePanel) {
  AddChosen(1, 1, 4, 2, "첫째");
  CTimelineObject* second = AddChosen(2, 40, 4, 2, "둘째");
  Panel().SetObject(nullptr);
  m_view.RedrawStage();
  CTimelinePanelDlg& timeline = *m_panels.timeline;
  ASSERT_TRUE(ProcessEventsUntil([&] { return timeline.isVisible() && timeline.height() > 100; }));
  QTest::mouseClick(&timeline, Qt::LeftButton, {}, QPoint(50, TimelineRowY(1) + 10));
  EXPECT_EQ(Panel().Object(), second);
  EXPECT_EQ(Rows(), std::vector<std::string>{"000:01:560|둘째"});
  Panel().EndList()->setCurrentIndex(kSrcAnd);
  QTest::mouseClick(timeline.Ruler(), Qt::LeftButton, {}, QPoint(165 + 8 * 1, 30));  // slot 7
  EXPECT_FALSE(Panel().EndWindow()->IsRunning());
  QTest::mouseClick(timeline.Ruler(), Qt::LeftButton, {}, QPoint(165 + 8 * 8, 30));  // slot 51
  EXPECT_TRUE(Panel().EndWindow()->IsRunning());
  // An edit of the view (a stage drag) reaches the list once the stage has
  // repainted.
  Project().MoveObject(second, 5, 6);
  m_view.RedrawStage();
  EXPECT_TRUE(ProcessEventsUntil([this] { return Rows().size() == 2; }));
  EXPECT_EQ(Rows().back(), "000:02:000|위치 이동 :5 6");
}

// One selection: an object added becomes the panel's once the stage has
// repainted, so a fade applied right after adding a picture goes to the
// picture; the panel's object is the one the timeline and the stage show.
TEST_F(EffectPanelWidgetTest, ThePanelFollowsTheDocumentsOneSelection) {
  // The movie is the panel's object first; adding the picture and repainting the stage moves the
  // one selection to the picture, so the fade that follows goes to the picture alone.
  CTimelineObject* movie = Project().AddMovie(StandIn(kTimelineMovie, "영화", 50, 25), 0);
  Panel().SetObject(movie);
  Project().SetCurrentSlot(1);
  auto coded = CodedPicture(4, 4, 2);
  coded->SetName("새 그림");
  CTimelineObject* picture = Project().AddPicture(std::move(coded));
  m_view.RedrawStage();
  ASSERT_TRUE(ProcessEventsUntil([&] { return Panel().Object() == picture; }));
  EXPECT_FALSE(movie->IsSelected());
  EXPECT_TRUE(picture->IsSelected());
  Panel().StartList()->setCurrentIndex(kFadeIn);
  Click(Panel().StartButton());
  EXPECT_EQ(picture->Actions().front().text, "점차 밝아짐 (페이드인)");
  EXPECT_NE(movie->Actions().front().text, "점차 밝아짐 (페이드인)");
  // The panel's choice is the document's selection.
  Panel().SetObject(movie);
  EXPECT_EQ(Project().Selected(), movie);
  int lit = 0;
  for (const auto& object : Project().Objects()) lit += object->IsSelected() ? 1 : 0;
  EXPECT_EQ(lit, 1);
}

// The delete question is answered yes, so the object goes and the panel drops it; a new document
// also clears the panel and stops its start window.
TEST_F(EffectPanelWidgetTest, DeleteAndNewLetThePanelsObjectGo) {
  CMessageBoxRecorder boxes({IDYES});
  CTimelineObject* object = AddChosen(1, 1);
  Project().Select(object);
  m_view.OnCommand(kCmdDeleteObject);
  ASSERT_EQ(Project().ObjectCount(), 0);
  EXPECT_EQ(Panel().Object(), nullptr);
  EXPECT_TRUE(Rows().empty());
  AddChosen(2, 1);
  ASSERT_TRUE(m_doc.OnNewDocument());
  EXPECT_EQ(Panel().Object(), nullptr);
  EXPECT_FALSE(Panel().StartWindow()->IsRunning());
}

}  // namespace
