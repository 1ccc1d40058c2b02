// The effect panel's field effects, volume and action deletes on a real
// project with a stand-in picture placed in every one of its 50 slots.
#include "drovitong/panels/effect_actions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "drovitong/compose/raster_operation.h"
#include "drovitong/document/tong_project.h"
#include "tests/drovitong/tong_stand_in_objects.h"

namespace {

constexpr int kSlots = 50;  // two seconds at 25 fps

// Each test gets a fresh 50-slot project with the picture placed in every slot, so Node can reach
// any slot from 1 to 50.
class EffectPanelActionsTest : public ::testing::Test {
 protected:
  EffectPanelActionsTest() {
    TongProjectSettings settings;
    settings.length = 8;
    m_project.SetUp(settings);
    m_object = m_project.AddPicture(StandIn(kTimelinePicture, "그림"));
  }
  CSlotChain& Slots() { return m_project.Slots(); }
  // Dereferences the placement without a check, so it is valid only for slots where the object is
  // placed.
  CActionNode& Node(int slot) { return *Slots().Slot(slot)->FindPlacement(m_object); }
  // The slots (from 1) whose field differs from the first slot's, as runs.
  std::string Field(const std::function<int(const CActionNode&)>& field) {
    // Lists the field's value for slots 1 to 50, with a comma after each value and a bar after
    // every tenth, so a mismatch shows its decade.
    std::string text;
    for (int slot = 1; slot <= kSlots; ++slot) text += std::to_string(field(Node(slot))) + (slot % 10 ? "," : "|");
    return text;
  }
  // Builds the same text from (value, count) runs, and the counts must add up to 50 to compare
  // equal; for example, {{0, 9}, {1, 41}} is nine 0s then forty-one 1s.
  static std::string Runs(std::vector<std::pair<int, int>> runs) {  // value, slot count
    std::string text;
    int slot = 0;
    for (const auto& [value, count] : runs)
      for (int i = 0; i < count; ++i) text += std::to_string(value) + (++slot % 10 ? "," : "|");
    return text;
  }
  std::vector<std::string> EntryTexts() {
    std::vector<std::string> texts;
    for (const ActionEntry& entry : m_object->Actions())
      texts.push_back(std::to_string(entry.code) + "@" + std::to_string(entry.slotNumber) + ":" + entry.text);
    return texts;
  }
  // Lays a move by hand as a plan would: state 1 at its first slot, 2 from there to slot 50, the
  // marker set, and one move entry at that slot whose text stays the same whatever x and y are.
  void StartMoveAt(int slot, int x, int y) {
    for (int n = slot; n <= kSlots; ++n) {
      Node(n).x = x;
      Node(n).y = y;
      Node(n).moveState = n == slot ? 1 : 2;
      Node(n).marker = 1;
    }
    m_object->Actions().push_back({ActionEntry::kCodeMovedOrVolume, slot, "위치 이동 :3 4"});
  }

  CTongProject m_project;
  CTimelineObject* m_object = nullptr;
};

// Effect 9 at slot 10 sets black and white from slot 10 to the end; applying it again clears the
// run and leaves a single entry, not two.
TEST_F(EffectPanelActionsTest, BlackAndWhiteTwiceRestoresAndLeavesOneEntry) {
  ASSERT_TRUE(ApplyFieldEndEffect(Slots(), *m_object, 9, 10));
  EXPECT_EQ(Field([](const CActionNode& n) { return n.blackAndWhite; }), Runs({{0, 9}, {1, 41}}));
  ASSERT_TRUE(ApplyFieldEndEffect(Slots(), *m_object, 9, 10));
  EXPECT_EQ(Field([](const CActionNode& n) { return n.blackAndWhite; }), Runs({{0, 50}}));
  EXPECT_EQ(EntryTexts(), (std::vector<std::string>{"1@1:그림", "59@10:흑백 칼라 전환 "}));
}

// Effect 13 at slot 10 stops before the move at 30, giving 20 slots of SRCAND and then 21
// untouched. Hiding at 12 and showing at 20 give 8 hidden slots; slot 25 then reads SRCCOPY, while
// slot 15, inside the hidden run, keeps SRCAND.
TEST_F(EffectPanelActionsTest, ARasterOperationStopsAtTheNextMove) {
  StartMoveAt(30, 3, 4);
  ASSERT_TRUE(ApplyFieldEndEffect(Slots(), *m_object, 13, 10));
  EXPECT_EQ(Field([](const CActionNode& n) { return n.rasterOperation == kRasterSrcAnd; }),
            Runs({{0, 9}, {1, 20}, {0, 21}}));
  ASSERT_TRUE(ApplyFieldEndEffect(Slots(), *m_object, 3, 12));  // hide, then show again
  ASSERT_TRUE(ApplyFieldEndEffect(Slots(), *m_object, 4, 20));
  EXPECT_EQ(Field([](const CActionNode& n) { return n.hidden; }), Runs({{0, 11}, {1, 8}, {0, 31}}));
  EXPECT_EQ(Node(25).rasterOperation, kRasterSrcCopy);
  EXPECT_EQ(Node(15).rasterOperation, kRasterSrcAnd);
}

// Volume 5 at slot 20, then 9 at slot 10: the change added second stops at slot 20, and slots 1 to
// 9 keep the default 16. Entries stay in slot order even though slot 20 came first, and deleting
// entry 1 returns slots 10 to 19 to 16.
TEST_F(EffectPanelActionsTest, TheVolumeReachesTheNextChangeAndItsDeleteRestores) {
  ASSERT_TRUE(ApplyVolume(Slots(), *m_object, 5, 20));
  ASSERT_TRUE(ApplyVolume(Slots(), *m_object, 9, 10));
  EXPECT_EQ(Field([](const CActionNode& n) { return n.volume; }), Runs({{16, 9}, {9, 10}, {5, 31}}));
  ASSERT_TRUE(ApplyVolume(Slots(), *m_object, 7, 10));  // the same change again: its entry is rewritten
  EXPECT_EQ(EntryTexts(), (std::vector<std::string>{"1@1:그림", "100@10:볼륨:7", "100@20:볼륨:5"}));
  ASSERT_TRUE(DeleteAction(Slots(), *m_object, 1));
  EXPECT_EQ(Field([](const CActionNode& n) { return n.volume; }), Runs({{16, 19}, {5, 31}}));
  EXPECT_EQ(EntryTexts(), (std::vector<std::string>{"1@1:그림", "100@20:볼륨:5"}));
}

// The entries are 0 the start, 1 the volume at 15, 2 the move at 20 and 3 the move at 40. Deleting
// entry 2 gives slots 20 to 39 the x of slot 19, which is 1, up to the next move, and leaves
// volume 6 from slot 15.
TEST_F(EffectPanelActionsTest, DeletingAMoveUndoesThePositionsNotTheVolume) {
  for (int n = 15; n <= kSlots; ++n) Node(n).x = 1, Node(n).y = 2;
  ASSERT_TRUE(ApplyVolume(Slots(), *m_object, 6, 15));
  StartMoveAt(20, 3, 4);
  StartMoveAt(40, 8, 9);
  ASSERT_EQ(m_object->Actions().size(), 4u);
  ASSERT_TRUE(DeleteAction(Slots(), *m_object, 2));  // the first move
  EXPECT_EQ(Field([](const CActionNode& n) { return n.x; }), Runs({{0, 14}, {1, 25}, {8, 11}}));
  EXPECT_EQ(Field([](const CActionNode& n) { return n.volume; }), Runs({{16, 14}, {6, 36}}));
  EXPECT_EQ(Node(20).moveState, 0);
  EXPECT_EQ(Node(40).moveState, 1);
  EXPECT_EQ(EntryTexts(), (std::vector<std::string>{"1@1:그림", "100@15:볼륨:6", "100@40:위치 이동 :3 4"}));
}

// Deleting the first entry resets it to code 0 at slot 1 and returns slots 1 to 29 to the object's
// start x of 6 and volume 16, while slots from the move at 30 onward keep x 3 and volume 3.
TEST_F(EffectPanelActionsTest, TheFirstEntryGoesBackToItsStart) {
  m_object->SetPosition(6, 7);
  ApplyVolume(Slots(), *m_object, 3, 1);
  StartMoveAt(30, 3, 4);
  ASSERT_TRUE(DeleteAction(Slots(), *m_object, 0));
  EXPECT_EQ(m_object->Actions().front(), (ActionEntry{0, 1, "시작하기"}));
  EXPECT_EQ(Field([](const CActionNode& n) { return n.x; }), Runs({{6, 29}, {3, 21}}));
  EXPECT_EQ(Field([](const CActionNode& n) { return n.volume; }), Runs({{16, 29}, {3, 21}}));
}

// Slot 51 does not exist, effect 1 is rendered and effect 18 is refused too, entry 5 does not
// exist, and the loose object has no placement; every refusal leaves entries and fields unchanged.
TEST_F(EffectPanelActionsTest, EndEffectsAndVolumesNeedAPlacement) {
  const auto before = EntryTexts();
  EXPECT_FALSE(ApplyFieldEndEffect(Slots(), *m_object, 9, kSlots + 1));  // no such slot
  EXPECT_FALSE(ApplyFieldEndEffect(Slots(), *m_object, 1, 10));          // rendered, not a field
  EXPECT_FALSE(ApplyFieldEndEffect(Slots(), *m_object, 18, 10));
  EXPECT_FALSE(DeleteAction(Slots(), *m_object, 5));
  auto loose = StandIn(kTimelinePicture);
  EXPECT_FALSE(ApplyVolume(Slots(), *loose, 4, 10));  // placed nowhere
  EXPECT_EQ(EntryTexts(), before);
  EXPECT_EQ(Field([](const CActionNode& n) { return n.blackAndWhite + n.hidden; }), Runs({{0, 50}}));
}

}  // namespace
