// A project saved through the document's own Save opens again through its
// Open with every record as it was: every object kind and every effect kind
// the effect panel applies (rendered blocks at both ends, moves, field
// effects, the volume); and a file saved while placed blocks kept a first
// entry without its slot opens again with that entry mended.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <functional>
#include <string>

#include "drovitong/dialogs/move_info_dlg.h"
#include "drovitong/document/qtd_document.h"
#include "drovitong/document/qtd_file.h"
#include "drovitong/panels/effect_tables.h"
#include "tests/drovitong/effect_panel_widget_fixture.h"
#include "tests/support/message_box_recorder.h"

namespace {

void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

void ExpectSameRecords(const QtdFile& saved, const QtdFile& opened) {
  EXPECT_EQ(opened.width, saved.width);
  EXPECT_EQ(opened.height, saved.height);
  EXPECT_EQ(opened.fps, saved.fps);
  EXPECT_EQ(opened.length, saved.length);
  ASSERT_EQ(opened.objects.size(), saved.objects.size());
  for (std::size_t i = 0; i < saved.objects.size(); ++i) {
    SCOPED_TRACE(saved.objects[i].name);
    EXPECT_EQ(opened.objects[i], saved.objects[i]);
  }
  ASSERT_EQ(opened.timeSlots.size(), saved.timeSlots.size());
  for (std::size_t n = 0; n < saved.timeSlots.size(); ++n)
    EXPECT_EQ(opened.timeSlots[n], saved.timeSlots[n]) << "slot " << n + 1;
}

class ProjectRoundTripTest : public EffectPanelWidgetFixture {
 protected:
  ProjectRoundTripTest() : EffectPanelWidgetFixture(48) {  // 12 s: 300 slots
    Panel().SetMoveAsker([](MoveInfo& info, int) {
      info.x = 20;
      info.y = 30;
      info.duration = 10;
      info.seconds = false;
      return true;
    });
  }
  std::string Path(const char* name) const { return m_pictures.Path() + "/" + name; }
  void Start(CTimelineObject* object, int effect) {
    Panel().SetObject(object);
    Panel().StartList()->setCurrentIndex(effect);
    Click(Panel().StartButton());
  }
  void End(CTimelineObject* object, std::int32_t slot, int effect) {
    Panel().SetObject(object);
    GoTo(slot);
    Panel().EndList()->setCurrentIndex(effect);
    Click(Panel().EndButton());
  }
};

TEST_F(ProjectRoundTripTest, EveryObjectAndEffectKindOpensAgainAsSaved) {
  CMessageBoxRecorder boxes;
  Project().SetCurrentSlot(1);
  Project().AddMovie(StandIn(kTimelineMovie, "영화", 50, 25), 0);
  Project().SetCurrentSlot(5);
  Project().AddAudio(StandIn(kTimelineAudio, "소리"), 8);
  int rendered = 0;
  int picture = 0;
  // Each start effect on a picture of its own; each picture then takes an
  // end effect two seconds after its own first slot.
  std::vector<int> endEffects;
  for (const EndEffect& effect : EndEffects())
    if (effect.kind != EEffectKind::kNone) endEffects.push_back(static_cast<int>(&effect - EndEffects().data()));
  std::size_t nextEnd = 0;
  for (int start = 1; start < static_cast<int>(StartEffects().size()); ++start) {
    CTimelineObject* object = AddChosen(++picture, 1 + 4 * start, 4, 2, ("그림" + std::to_string(start)).c_str());
    Start(object, start);
    if (StartEffects()[start].kind == EEffectKind::kRendered) ++rendered;
    for (int twice = 0; twice < 2 && nextEnd < endEffects.size(); ++twice, ++nextEnd) {
      const int end = endEffects[nextEnd];
      End(object, Project().Slots().FirstSlotOf(object) + 30 + 20 * twice, end);
      if (EndEffects()[end].kind == EEffectKind::kRendered) ++rendered;
    }
  }
  ASSERT_EQ(nextEnd, endEffects.size());
  GoTo(200);
  Panel().SetVolume(7);
  ASSERT_GE(Project().ObjectCount(), 2 + picture + rendered);
  ASSERT_TRUE(boxes.Boxes().empty()) << boxes.Boxes()[0].text;

  const std::string path = Path("효과 모두.qtd");
  ASSERT_TRUE(m_doc.OnSaveDocument(path));
  const QtdFile saved = QtdFileOf(Project());
  for (const QtdObjectRecord& object : saved.objects)
    for (const ActionEntry& entry : object.actions) EXPECT_GE(entry.slotNumber, 1) << object.name;

  int startup = 0;
  CDroviTongDoc other(startup);
  other.SetObjectMaker([](std::int32_t kind) { return StandIn(kind); });
  ASSERT_TRUE(other.OnOpenDocument(path));
  EXPECT_TRUE(boxes.Boxes().empty());
  ExpectSameRecords(saved, QtdFileOf(other.Project()));
}

// A project of 32x24 at 25 frames, four seconds long, with its first second
// of slots.
QtdFile SmallQtdFile() {
  QtdFile file;
  file.width = 32;
  file.height = 24;
  file.fps = 25;
  file.length = 4;
  file.timeSlots.resize(25);
  return file;
}

// A block whose first entry lacks its slot, placed at slot by the entry
// after it.
QtdObjectRecord SlotlessBlock(const char* name, std::int32_t id, std::int32_t slot) {
  QtdObjectRecord block;
  block.kind = kTimelineBlock;
  block.name = name;
  block.id = id;
  block.actions = {ActionEntry{}, ActionEntry{ActionEntry::kCodePlaced, slot, name}};
  return block;
}

TEST(ProjectRoundTrip, ABlockFirstEntryWithoutItsSlotIsMendedFromItsPlacedEntry) {
  QtdFile file = SmallQtdFile();
  QtdObjectRecord picture;
  picture.kind = kTimelinePicture;
  picture.name = "그림";
  picture.id = 1;
  picture.actions = {ActionEntry{ActionEntry::kCodePlaced, 1, "그림"}};
  const QtdObjectRecord block = SlotlessBlock("페이드인[그림]", 2, 3);
  file.objects = {picture, block};
  for (int n = 0; n < 25; ++n) file.timeSlots[n].placements.push_back(QtdPlacementRecord{.objectId = 1});
  for (int n = 2; n < 10; ++n) file.timeSlots[n].placements.push_back(QtdPlacementRecord{.frameIndex = n - 2, .objectId = 2});

  const auto mended = ParseQtdBytes(WriteQtdBytes(file));
  ASSERT_TRUE(mended.has_value());
  EXPECT_EQ(mended->objects[1].actions[0], (ActionEntry{ActionEntry::kCodeConstructed, 3, ActionEntry::kFirstText}));
  EXPECT_EQ(mended->objects[1].actions[1], block.actions[1]);

  // Only that one case is mended: a first entry without its slot elsewhere
  // still fails the read.
  struct Case {
    const char* what;
    std::function<void(QtdFile&)> spoil;
  };
  const std::vector<Case> cases = {
      {"a picture's first entry", [](QtdFile& f) { f.objects[0].actions[0].slotNumber = 0; }},
      {"a block without its placed entry after it",
       [](QtdFile& f) { f.objects[1].actions[1].code = ActionEntry::kCodeMovedOrVolume; }},
      {"a block's later entry", [](QtdFile& f) { f.objects[1].actions.push_back(ActionEntry{100, 0, "볼륨:3"}); }},
      {"a block of one entry", [](QtdFile& f) { f.objects[1].actions.resize(1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QtdFile spoilt = file;
    c.spoil(spoilt);
    EXPECT_FALSE(ParseQtdBytes(WriteQtdBytes(spoilt)).has_value());
  }
}

TEST(ProjectRoundTrip, AFileWithTheSlotlessBlockEntryOpensInTheEditor) {
  CTempDir dir;
  QtdFile file = SmallQtdFile();
  file.objects = {SlotlessBlock("펴지기[글]", 1, 1)};
  file.timeSlots[0].placements.push_back(QtdPlacementRecord{.objectId = 1});
  const std::string path = dir.Path() + "/old.qtd";
  std::ofstream(path, std::ios::binary) << WriteQtdBytes(file);

  CMessageBoxRecorder boxes;
  int startup = 0;
  CDroviTongDoc doc(startup);
  doc.SetObjectMaker([](std::int32_t kind) { return StandIn(kind); });
  ASSERT_TRUE(doc.OnOpenDocument(path));
  EXPECT_TRUE(boxes.Boxes().empty());
  ASSERT_EQ(doc.Project().ObjectCount(), 1);
  EXPECT_EQ(doc.Project().Objects()[0]->Actions()[0].slotNumber, 1);
}

}  // namespace
