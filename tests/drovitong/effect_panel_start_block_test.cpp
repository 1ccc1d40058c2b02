// A rendered start effect's two ends on a real project: the pictures taken
// as copies (black before the first slot, the composed previous slot read
// back otherwise, nothing without a picture) and the block put in with the
// object's shift.
#include "drovitong/panels/effect_start_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drovitong/document/tong_project.h"
#include "tests/drovitong/stage_painted_object.h"
#include "tests/drovitong/tong_stand_in_objects.h"

namespace {

class EffectPanelStartBlockTest : public ::testing::Test {
 protected:
  EffectPanelStartBlockTest() {
    TongProjectSettings settings;
    settings.width = 8;
    settings.height = 6;
    // With these settings each slot is 1⁄25 s, so a quarter second spans 6.25 slots; the
    // start-slot roundings in the later tests use that ratio.
    settings.length = 12;  // three seconds: 75 slots at 25 fps
    m_project.SetUp(settings);
  }
  // Walks the slots in order and keeps the number of each one holding a placement of the object,
  // so an object with no placement gives an empty list.
  std::vector<int> SlotsOf(const CTimelineObject* object) {
    std::vector<int> numbers;
    for (const CTimeSlot& slot : m_project.Slots().Slots())
      if (slot.FindPlacement(object) != nullptr) numbers.push_back(slot.Number());
    return numbers;
  }
  // Both ends are included, so Range(13, 15) is {13, 14, 15}; a first above last gives an empty
  // list.
  static std::vector<int> Range(int first, int last) {
    std::vector<int> numbers;
    for (int n = first; n <= last; ++n) numbers.push_back(n);
    return numbers;
  }
  // Byte (column, row from the top, channel) of a frame-form picture.
  static int Byte(const std::vector<std::uint8_t>& bytes, int w, int h, int col, int row, int channel) {
    // Rows are stored bottom-up, so row 0 counted from the top is stored row h − 1; for w = 4, h =
    // 2, column 3, row 1, channel 1 the index is ((0 × 4 + 3) × 3 + 1) = 10.
    return bytes[static_cast<std::size_t>(((h - 1 - row) * w + col) * 3 + channel)];
  }

  CTongProject m_project;
};

// The object starts in the first slot, so nothing can be read back as the previous screen; the
// under picture is black and sized like the object (4 × 2 × 3 bytes), not like the 8 × 6 stage.
TEST_F(EffectPanelStartBlockTest, TheFirstSlotUsesABlackPreviousScreen) {
  CTimelineObject* object = m_project.AddPicture(CodedPicture(7, 4, 2));
  const auto pictures = TakeStartEffectPictures(m_project, *object);
  ASSERT_TRUE(pictures.has_value());
  EXPECT_EQ(pictures->width, 4);
  EXPECT_EQ(pictures->height, 2);
  EXPECT_EQ(pictures->under, std::vector<std::uint8_t>(4 * 2 * 3, 0));
  EXPECT_EQ(Byte(pictures->object, 4, 2, 3, 1, 1), 16 * 1 + 3 + 1);
}

// The 4 × 2 object at (6, 5) covers stage columns 6–7 and row 5 only: its column 2 would be stage
// column 8 and its row 1 stage row 6, both past the 8 × 6 stage, so those bytes stay black while
// the covered ones come from the background composed in slot 10.
TEST_F(EffectPanelStartBlockTest, ALaterSlotReadsThePreviousScreenBackBlackOffTheStage) {
  m_project.AddPicture(CodedPicture(5, 8, 6));  // fills the stage from slot 1
  m_project.SetCurrentSlot(11);
  CTimelineObject* object = m_project.AddPicture(CodedPicture(9, 4, 2));
  m_project.MoveObject(object, 6, 5);  // two columns and one row on the stage
  const auto pictures = TakeStartEffectPictures(m_project, *object);
  ASSERT_TRUE(pictures.has_value());
  EXPECT_EQ(Byte(pictures->under, 4, 2, 0, 0, 0), 5);               // the picture under it, slot 10
  EXPECT_EQ(Byte(pictures->under, 4, 2, 1, 0, 1), 16 * 5 + 7 + 1);
  EXPECT_EQ(Byte(pictures->under, 4, 2, 2, 0, 2), 0);               // right of the stage
  EXPECT_EQ(Byte(pictures->under, 4, 2, 0, 1, 2), 0);               // below it
}

// Two refusals: the StandIn object lives in the project but carries no picture, and the loose
// picture was never added, so it has no placement; PutStartEffectBlock also returns null for it
// and adds no object, leaving only the StandIn object counted.
TEST_F(EffectPanelStartBlockTest, ObjectsWithoutAPictureOrPlacementGiveNone) {
  CTimelineObject* audio = m_project.AddPicture(StandIn(kTimelinePicture));  // a stand-in has no picture
  EXPECT_FALSE(TakeStartEffectPictures(m_project, *audio).has_value());
  auto loose = CodedPicture(1);
  EXPECT_FALSE(TakeStartEffectPictures(m_project, *loose).has_value());
  EXPECT_EQ(PutStartEffectBlock(m_project, *loose, 1, StandIn(kTimelineBlock)), nullptr);
  EXPECT_EQ(m_project.ObjectCount(), 1);
}

TEST_F(EffectPanelStartBlockTest, OutAndInMovesAOneSecondObjectTwoSecondsLater) {
  // A one-second movie from slot 13 (start 2 quarters): 13 … 37.
  CTimelineObject* movie = m_project.AddMovie(StandIn(kTimelineMovie, "영화", 25, 25), 2);
  ASSERT_NE(movie, nullptr);
  m_project.SetCurrentSlot(13);
  m_project.MoveObject(movie, 3, 4);
  m_project.ToggleTransparent(movie);
  ASSERT_EQ(SlotsOf(movie), Range(13, 37));
  // Effect 3 renders an 8-quarter (two-second, 50-slot) block at the movie's first slot, 13 to 62,
  // and pushes the movie 50 slots on to 63; its 25 slots would run to 87, but the project ends at
  // 75.
  CTimelineObject* block = PutStartEffectBlock(m_project, *movie, 3, StandIn(kTimelineBlock));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(SlotsOf(movie), Range(63, 75));  // what passes the last slot is dropped
  EXPECT_EQ(movie->Start(), 2 + 8);
  EXPECT_EQ(movie->Actions().front().slotNumber, 63);
  EXPECT_EQ(movie->Actions().front().text, "이전 화면 어두워지고 밝아짐 (페이드아웃 페이드인)");
  EXPECT_EQ(block->Name(), "페이드아웃인[영화]");
  EXPECT_EQ(block->Start(), 2);  // round(13 ÷ 6.25)
  EXPECT_EQ(block->Length(), 8);
  EXPECT_EQ(SlotsOf(block), Range(13, 62));
  // Each block placement counts frames from 0 at slot 13 and copies the movie's place (3, 4) and
  // its toggled transparency.
  for (int n = 13; n <= 62; ++n) {
    const CActionNode& node = *m_project.Slots().Slot(n)->FindPlacement(block);
    EXPECT_EQ(node.frameIndex, n - 13);
    EXPECT_EQ(node.x, 3);
    EXPECT_EQ(node.y, 4);
    EXPECT_EQ(node.transparent, 1);
  }
  EXPECT_EQ(block->Transparent(), 1);
  EXPECT_EQ(block->Actions().back().code, ActionEntry::kCodePlaced);
  EXPECT_EQ(block->Actions().back().slotNumber, 13);
}

// The picture starts at slot 1; effect 2 renders a 25-slot block, slots 1 to 25 and 4 quarters
// long, so the picture's start moves from 0 to 4 and its placements to 26 onward.
TEST_F(EffectPanelStartBlockTest, AOneSecondEffectShiftsOneSecond) {
  CTimelineObject* picture = m_project.AddPicture(CodedPicture(2));
  CTimelineObject* block = PutStartEffectBlock(m_project, *picture, 2, StandIn(kTimelineBlock));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(SlotsOf(block), Range(1, 25));
  EXPECT_EQ(SlotsOf(picture), Range(26, 75));
  EXPECT_EQ(picture->Start(), 4);
  EXPECT_EQ(block->Start(), 0);
  EXPECT_EQ(block->Length(), 4);
  EXPECT_EQ(block->Transparent(), 0);
  EXPECT_EQ(PutStartEffectBlock(m_project, *picture, 4, StandIn(kTimelineBlock)), nullptr);  // a move renders nothing
}

// From current slot 11, effect 1 gives a 25-slot block, 11 to 35, and the picture moves to 36. The
// block's name is built from the effect and the picture's name, not the name passed with the
// StandIn block.
TEST_F(EffectPanelStartBlockTest, TheBlockSitsAtTheObjectsPlaceFrameAfterFrameWithItsTransparency) {
  m_project.SetCurrentSlot(11);
  auto coded = CodedPicture(3);
  coded->SetName("그림");
  CTimelineObject* picture = m_project.AddPicture(std::move(coded));
  m_project.MoveObject(picture, 2, 1);
  ASSERT_TRUE(m_project.ToggleTransparent(picture));
  CTimelineObject* block = PutStartEffectBlock(m_project, *picture, 1, StandIn(kTimelineBlock, "블록"));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->Name(), "겹쳐서나타남[그림]");
  ASSERT_EQ(SlotsOf(block), Range(11, 35));
  for (int n = 11; n <= 35; ++n) {
    const CActionNode* node = m_project.Slots().Slot(n)->FindPlacement(block);
    SCOPED_TRACE(n);
    EXPECT_EQ(node->frameIndex, n - 11);
    EXPECT_EQ(node->x, 2);
    EXPECT_EQ(node->y, 1);
    EXPECT_EQ(node->transparent, 1);
  }
  EXPECT_EQ(block->Transparent(), 1);
  EXPECT_EQ(block->Start(), 2);  // round(11 ÷ 6.25)
  EXPECT_EQ(block->Actions().back(), (ActionEntry{ActionEntry::kCodePlaced, 11, "겹쳐서나타남[그림]"}));
  EXPECT_EQ(SlotsOf(picture).front(), 36);
  EXPECT_EQ(picture->Actions().front().text, "이전 화면과 겹쳐지면서 나타남");
}

}  // namespace
