// Placing objects on the timeline and editing their placements: the movie
// ratio walk, the other kinds' counts and frame indexes, layer order and
// z-order, moves, the start position, effect shifts, and action binding.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drovitong/document/tong_project.h"
#include "tests/drovitong/tong_stand_in_objects.h"

namespace {

// The length is set in quarter seconds, four per second; thirty makes a document of 30 frames a
// second, so two seconds give 50 slots, or 60 with thirty.
std::unique_ptr<CTongProject> MakeProject(std::int32_t seconds, bool thirty = false) {
  auto project = std::make_unique<CTongProject>();
  TongProjectSettings settings;
  settings.length = seconds * 4;
  settings.thirty = thirty ? 1 : 0;
  project->SetUp(settings);
  return project;
}

// The frames a movie shows in slots first … last.
std::vector<int> FramesShown(CTongProject& p, const CTimelineObject* object, int first, int last) {
  std::vector<int> frames;
  for (int n = first; n <= last; ++n) {
    const CActionNode* node = p.Slots().Slot(n)->FindPlacement(object);
    frames.push_back(node != nullptr ? node->movieFrame : -1);
  }
  return frames;
}

// Object names in the drawing order of slot n.
std::string DrawingOrder(CTongProject& p, int n) {
  std::string order;
  for (const CActionNode& node : p.Slots().Slot(n)->Placements()) order += node.object->Name();
  return order;
}

TEST(TongPlacement, MovieRatesMeetTheDocumentRate) {
  struct Case {
    const char* what;
    bool thirtyDocument;
    double movieFps;
    std::vector<int> frames;
  };
  // Each list matches frame = floor((slot − 1) × movie rate ÷ document rate): at 30 in 25, slot 6
  // gives 5 × 1.2 = 6, skipping frame 5; at 25 in 30, slot 2 gives 0.83, so frame 0 shows twice.
  const Case cases[] = {
      {"30 in 25 skips one in six", false, 30, {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 12}},
      {"25 in 30 doubles every fifth", true, 25, {0, 0, 1, 2, 3, 4, 5, 5, 6, 7, 8, 9}},
      {"equal rates show each frame", false, 25, {0, 1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto project = MakeProject(10, c.thirtyDocument);
    CTimelineObject* movie = project->AddMovie(StandIn(kTimelineMovie, "M", 200, c.movieFps), 0);
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(FramesShown(*project, movie, 1, static_cast<int>(c.frames.size())), c.frames);
    const CActionNode* first = project->Slots().Slot(1)->FindPlacement(movie);
    EXPECT_EQ(first->frameKey, CStandInObject::KeyOf(0));
  }
}

TEST(TongPlacement, MovieStartsAtItsSlotAndIsCutAtTheChainsEnd) {
  auto project = MakeProject(2);  // 50 slots
  // The start is given in quarters: 4 quarters are 25 slots, so the movie begins at slot 26, and
  // the 50-slot chain holds only 25 of its 500 frames.
  CTimelineObject* movie = project->AddMovie(StandIn(kTimelineMovie, "M", 500, 25), 4);  // one second in
  EXPECT_EQ(project->Slots().FirstSlotOf(movie), 26);
  EXPECT_EQ(project->Slots().RunFrom(movie, 26), 25);
  EXPECT_EQ(project->Slots().Slot(50)->FindPlacement(movie)->movieFrame, 24);
  // The first action records the placement with its slot and the object's name.
  EXPECT_EQ(movie->Actions().front(), (ActionEntry{ActionEntry::kCodePlaced, 26, "M"}));
}

TEST(TongPlacement, EachKindPlacesItsCount) {
  struct Case {
    const char* what;
    std::int32_t kind;
    int frames;       // movie frames, audio blocks, block frames
    int blockFps;
    int placed;       // at 25 fps, 40 slots, from slot 3
    std::vector<int> indexes;  // frame indexes of the first four
  };
  // Counts at 25 slots a second over slots 3 to 40: 3 audio blocks of a quarter second fill 18
  // slots; 10 frames at 5 a second need 50 slots but 38 remain; 20 frames at 50 a second fill 10
  // slots, stepping the index by 2.
  const Case cases[] = {
      {"a movie of 10 frames", kTimelineMovie, 10, 0, 10, {0, 0, 0, 0}},
      {"an audio object of 3 blocks", kTimelineAudio, 3, 0, 18, {0, 0, 0, 0}},
      {"a block of 10 frames at 5 a second", kTimelineBlock, 10, 5, 38, {0, 0, 0, 0}},
      {"a block of 20 frames at 50 a second", kTimelineBlock, 20, 50, 10, {0, 2, 4, 6}},
      {"a picture to the end", kTimelinePicture, 0, 0, 38, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto project = MakeProject(0);
    // MakeProject(0) gives no length, so the chain is built with 40 slots here.
    project->Slots().Build(40);
    project->SetCurrentSlot(3);
    CTimelineObject* object = nullptr;
    switch (c.kind) {
      // 2 × 4 ÷ 25 is integer arithmetic and gives 0.
      case kTimelineMovie: object = project->AddMovie(StandIn(c.kind, "M", c.frames, 25), 2 * 4 / 25); break;
      case kTimelineAudio: object = project->AddAudio(StandIn(c.kind), c.frames); break;
      case kTimelineBlock: object = project->AddBlock(StandIn(c.kind), c.frames, c.blockFps); break;
      default: object = project->AddPicture(StandIn(c.kind)); break;
    }
    ASSERT_NE(object, nullptr);
    int placed = 0;
    // Each slot holding the object counts once.
    for (const CTimeSlot& slot : project->Slots().Slots()) placed += slot.Holds(object) ? 1 : 0;
    EXPECT_EQ(placed, c.placed);
    const int first = project->Slots().FirstSlotOf(object);
    std::vector<int> indexes;
    for (int n = first; n < first + 4; ++n) indexes.push_back(project->Slots().Slot(n)->FindPlacement(object)->frameIndex);
    EXPECT_EQ(indexes, c.indexes);
  }
}

TEST(TongPlacement, AudioIndexFollowsQuarterSeconds) {
  auto project = MakeProject(4);
  CTimelineObject* audio = project->AddAudio(StandIn(kTimelineAudio), 8);
  // 4 ÷ 25 of a block per slot: slot 7 is the first in block 1 (6 × 0.16 = 0.96, 7th at 0.96 → 0).
  EXPECT_EQ(project->Slots().Slot(7)->FindPlacement(audio)->frameIndex, 0);
  EXPECT_EQ(project->Slots().Slot(8)->FindPlacement(audio)->frameIndex, 1);
  // 8 blocks of a quarter second at 25 slots a second fill 8 × 25 ÷ 4 = 50 slots.
  EXPECT_EQ(project->Slots().RunFrom(audio, 1), 50);
}

TEST(TongPlacement, BlocksSlowerThanOneFrameASecondAreRefused) {
  auto project = MakeProject(4);
  // A rate of 0 frames a second is refused, and nothing is added.
  EXPECT_EQ(project->AddBlock(StandIn(kTimelineBlock), 10, 0), nullptr);
  EXPECT_EQ(project->ObjectCount(), 0);
}

TEST(TongPlacement, PathsTheFileCannotKeepAreRefused) {
  auto project = MakeProject(4);
  auto object = StandIn(kTimelinePicture);
  // A source path of 2048 characters is too long, so the picture is refused.
  object->SetSourcePath(std::string(2048, 'p'));
  EXPECT_EQ(project->AddPicture(std::move(object)), nullptr);
  // The name is 2046 bytes of 'n' and one Korean character of three bytes in UTF-8; it comes back
  // as the 2046 bytes alone, so the cut drops the whole character rather than part of it.
  auto named = StandIn(kTimelinePicture, std::string(2046, 'n') + "가");
  named->SetSourcePath("p.bmp");
  CTimelineObject* added = project->AddPicture(std::move(named));
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->Name(), std::string(2046, 'n'));
}

TEST(TongPlacement, AddingGivesNextIdAndLayerAndSelects) {
  auto project = MakeProject(4);
  CTimelineObject* a = project->AddPicture(StandIn(kTimelinePicture, "A"));
  CTimelineObject* b = project->AddPicture(StandIn(kTimelinePicture, "B"));
  // Ids start at 1 and each new object takes the next id and layer, and the newest is selected.
  EXPECT_EQ(a->Id(), 1);
  EXPECT_EQ(b->Id(), 2);
  EXPECT_EQ(b->Layer(), 2);
  EXPECT_EQ(project->Selected(), b);
  EXPECT_EQ(DrawingOrder(*project, 1), "AB");
}

// A slot orders its placements by layer, lowest first, and keeps equal layers in the order they
// were added: L on layer 1, then O and N.
TEST(TongPlacement, EqualLayersKeepInsertionOrder) {
  CTimeSlot slot(1);
  CStandInObject older(kTimelinePicture), newer(kTimelinePicture), lower(kTimelinePicture);
  older.SetLayer(2);
  newer.SetLayer(2);
  lower.SetLayer(1);
  older.SetName("O");
  newer.SetName("N");
  lower.SetName("L");
  slot.AddPlacement(&older, -1, 0);
  slot.AddPlacement(&newer, -1, 0);
  slot.AddPlacement(&lower, -1, 0);
  std::string order;
  for (const CActionNode& node : slot.Placements()) order += node.object->Name();
  EXPECT_EQ(order, "LON");
}

TEST(TongPlacement, ZOrderCommandsRenumberAndReorderEverySlot) {
  struct Case {
    const char* command;
    char object;
    bool done;
    std::string order;
  };
  // Each command swaps or moves one object among A to D; moving the top object forward or to the
  // front, or the bottom one back or to the back, reports false and leaves the order.
  const Case cases[] = {
      {"forward", 'B', true, "ACBD"}, {"forward", 'D', false, "ABCD"}, {"back", 'C', true, "ACBD"},
      {"back", 'A', false, "ABCD"},   {"toBack", 'C', true, "CABD"},   {"toBack", 'A', false, "ABCD"},
      {"toFront", 'B', true, "ACDB"}, {"toFront", 'D', false, "ABCD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.object);
    auto project = MakeProject(2);
    CTimelineObject* objects[4];
    for (int i = 0; i < 4; ++i) objects[i] = project->AddPicture(StandIn(kTimelinePicture, std::string(1, 'A' + i)));
    CTimelineObject* target = objects[c.object - 'A'];
    const std::string command = c.command;
    const bool done = command == "forward" ? project->MoveForwardOne(target)
                      : command == "back"  ? project->MoveBackOne(target)
                      : command == "toBack" ? project->MoveToBack(target)
                                            : project->MoveToFront(target);
    EXPECT_EQ(done, c.done);
    // Slots 1 and 50, the first and last, must both show the new order.
    for (int n : {1, 50}) EXPECT_EQ(DrawingOrder(*project, n), c.order);
    // After each command the objects are in layer order and renumbered 1 to 4.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(project->Objects()[static_cast<std::size_t>(i)]->Layer(), i + 1);
  }
}

TEST(TongPlacement, MoveMarksSlotsUntilALaterMove) {
  auto project = MakeProject(1);  // 25 slots
  CTimelineObject* picture = project->AddPicture(StandIn(kTimelinePicture));
  project->SetCurrentSlot(10);
  project->MoveObject(picture, 5, 6);
  project->SetCurrentSlot(4);
  project->MoveObject(picture, 7, 8);
  project->MoveObject(picture, 9, 9);  // again at the same slot: replaces the entry
  struct Expect {
    int slot, state, marker, x;
  };
  // Slot 3 comes before any move, so its state is 0; slot 4 holds the move to (9, 9) with state 1,
  // and later slots carry it with state 2 until slot 10's move to (5, 6) takes over.
  for (const Expect& e : {Expect{3, 0, 0, 0}, Expect{4, 1, 1, 9}, Expect{9, 2, 1, 9}, Expect{10, 1, 1, 5},
                          Expect{25, 2, 1, 5}}) {
    SCOPED_TRACE(e.slot);
    const CActionNode* node = project->Slots().Slot(e.slot)->FindPlacement(picture);
    EXPECT_EQ(node->moveState, e.state);
    EXPECT_EQ(node->marker, e.marker);
    EXPECT_EQ(node->x, e.x);
  }
  // Three actions: the placement, the move at slot 10 and one move at slot 4; the second move at
  // slot 4 replaced the first instead of adding an entry.
  ASSERT_EQ(picture->Actions().size(), 3u);
  EXPECT_EQ(picture->Actions()[1], (ActionEntry{100, 10, "위치 이동 :5 6"}));
  EXPECT_EQ(picture->Actions()[2], (ActionEntry{100, 4, "위치 이동 :9 9"}));
}

TEST(TongPlacement, StartPositionLaterAppendsSlotsAndLengthFollows) {
  auto project = MakeProject(2);  // 50 slots
  CTimelineObject* movie = project->AddMovie(StandIn(kTimelineMovie, "M", 20, 25), 0);
  project->SetCurrentSlot(41);
  ASSERT_TRUE(project->SetStartToCurrent(movie));
  // Twenty frames from slot 41 need slots up to 60, so the chain grows by ten slots and the length
  // grows to 10 quarters.
  EXPECT_EQ(project->SlotCount(), 60);
  EXPECT_EQ(project->Settings().length, 10);  // 60 slots at 25 a second
  EXPECT_EQ(project->Slots().FirstSlotOf(movie), 41);
  EXPECT_EQ(project->Slots().RunFrom(movie, 41), 20);
  EXPECT_EQ(project->Slots().Slot(60)->FindPlacement(movie)->movieFrame, 19);
  EXPECT_EQ(movie->Actions().front().slotNumber, 41);
  EXPECT_EQ(movie->Start(), 6);  // 40 slots = 6.4 quarters, rounded
  // Binding still succeeds after the chain grew.
  EXPECT_TRUE(project->BindActions());
}

TEST(TongPlacement, StartPositionEarlierShrinksToWhatFollows) {
  auto project = MakeProject(2);
  project->SetCurrentSlot(21);
  // 2 blocks fill 2 × 25 ÷ 4 = 12.5, so 12 slots, 21 to 32.
  CTimelineObject* audio = project->AddAudio(StandIn(kTimelineAudio), 2);  // 12 slots from 21
  project->SetCurrentSlot(15);
  ASSERT_TRUE(project->SetStartToCurrent(audio));
  EXPECT_EQ(project->Slots().FirstSlotOf(audio), 15);
  // Moving earlier keeps all 12 slots, and the chain stays at 50 slots.
  EXPECT_EQ(project->Slots().RunFrom(audio, 15), 12);
  EXPECT_EQ(audio->Start(), -1);  // 6 slots = 0.96 quarters, rounded to 1
  EXPECT_EQ(audio->Length(), 1);  // 12 slots = 1.92 quarters
  EXPECT_EQ(project->SlotCount(), 50);
}

TEST(TongPlacement, EffectShiftsDropWhatPassesTheEnd) {
  auto project = MakeProject(1);  // 25 slots
  project->SetCurrentSlot(11);
  CTimelineObject* picture = project->AddPicture(StandIn(kTimelinePicture));  // 11 … 25
  // Shifting the picture from 11 to 16 keeps only slots 16 to 25, so 10 slots remain and the chain
  // does not grow; 5 slots are 0.8 quarters, so Start is 1.
  project->ShiftLater(picture, 5, 1);
  EXPECT_EQ(project->Slots().FirstSlotOf(picture), 16);
  EXPECT_EQ(project->Slots().RunFrom(picture, 16), 10);
  EXPECT_EQ(project->SlotCount(), 25);
  EXPECT_EQ(picture->Actions().front().slotNumber, 16);
  EXPECT_EQ(picture->Start(), 1);
  // Twenty slots earlier would put the run at -4 to 5; slots before 1 are dropped, leaving 1 to 5.
  project->ShiftEarlier(picture, 20, 1);
  EXPECT_EQ(project->Slots().FirstSlotOf(picture), 1);
  EXPECT_EQ(project->Slots().RunFrom(picture, 1), 5);
}

TEST(TongPlacement, DeleteTakesTheObjectOffEverySlot) {
  auto project = MakeProject(1);
  CTimelineObject* a = project->AddPicture(StandIn(kTimelinePicture, "A"));
  project->AddPicture(StandIn(kTimelinePicture, "B"));
  project->Delete(a);
  EXPECT_EQ(project->ObjectCount(), 1);
  for (int n = 1; n <= 25; ++n) EXPECT_EQ(DrawingOrder(*project, n), "B");
}

TEST(TongPlacement, BindActionsFailsOnAMissingSlot) {
  auto project = MakeProject(1);
  CTimelineObject* picture = project->AddPicture(StandIn(kTimelinePicture));
  EXPECT_TRUE(project->BindActions());
  // Slot 26 is past the 25 slots of the chain, so binding this action must fail.
  picture->Actions().push_back(ActionEntry{100, 26, "위치 이동 :0 0"});
  EXPECT_FALSE(project->BindActions());
}

TEST(TongPlacement, SeekFindsTheSlotOfATime) {
  auto project = MakeProject(2, true);  // 60 slots
  // At 30 a second, 4 quarters are 30 slots, so time 4 falls on slot 31.
  EXPECT_EQ(project->SeekTo(4)->Number(), 31);
  EXPECT_EQ(project->CurrentTime(), 4);
  // Time 8 is two seconds, slot 61, past the 60 slots, so nothing is found and the current slot
  // stays at 31.
  EXPECT_EQ(project->SeekTo(8), nullptr);
  EXPECT_EQ(project->CurrentSlot(), 31);
}

TEST(TongPlacement, LongProjectHasASlotPerFrame) {
  // 5000 seconds at 30 frames a second give 150000 slots.
  auto project = MakeProject(5000, true);
  EXPECT_EQ(project->SlotCount(), 150000);
}

}  // namespace

namespace {

TEST(TongPlacement, ExtendingToTheEndRepeatsTheLastPlacementWithItsFrameAndKey) {
  struct Case {
    const char* what;
    std::int32_t kind;
    int frames;
  };
  const Case cases[] = {
      {"a movie repeats its last frame", kTimelineMovie, 10},
      {"a picture block repeats its last index", kTimelineBlock, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto project = MakeProject(2);  // 50 slots
    // The movie of 10 frames and the block of 10 frames at 25 a second each fill slots 1 to 10.
    CTimelineObject* object = c.kind == kTimelineMovie
                                  ? project->AddMovie(StandIn(kTimelineMovie, "M", c.frames, 25), 0)
                                  : project->AddBlock(StandIn(kTimelineBlock, "B"), 10, 25);
    ASSERT_NE(object, nullptr);
    project->SetCurrentSlot(1);
    // The move at slot 1 sets the position that every later slot carries, so the extended slots
    // must show (7, 9).
    project->MoveObject(object, 7, 9);
    // A copy of slot 10's placement is kept, since the extension must repeat its frame, key and
    // index.
    const CActionNode last = *project->Slots().Slot(10)->FindPlacement(object);
    ASSERT_EQ(project->Slots().Slot(11)->FindPlacement(object), nullptr);
    ASSERT_TRUE(project->ExtendToEnd(object));
    for (int n = 11; n <= 50; ++n) {
      const CActionNode* node = project->Slots().Slot(n)->FindPlacement(object);
      ASSERT_NE(node, nullptr) << n;
      EXPECT_EQ(node->movieFrame, last.movieFrame) << n;
      EXPECT_EQ(node->frameKey, last.frameKey) << n;
      EXPECT_EQ(node->frameIndex, last.frameIndex) << n;
      EXPECT_EQ(node->x, 7) << n;
      EXPECT_EQ(node->y, 9) << n;
    }
    if (c.kind == kTimelineMovie) {
      EXPECT_EQ(project->Slots().Slot(50)->FindPlacement(object)->movieFrame, c.frames - 1);
      EXPECT_EQ(project->Slots().Slot(50)->FindPlacement(object)->frameKey, CStandInObject::KeyOf(c.frames - 1));
    }
    // After extending to the end, the object's length equals the document's.
    EXPECT_EQ(object->Length(), project->Settings().length);
  }
  auto project = MakeProject(1);
  CStandInObject loose(kTimelinePicture);
  // An object never added to the project cannot be extended.
  EXPECT_FALSE(project->ExtendToEnd(&loose));
}

TEST(TongPlacement, TransparencyTurnsOverOnTheFirstRunOnly) {
  auto project = MakeProject(2);
  CTimelineObject* block = project->AddBlock(StandIn(kTimelineBlock, "B"), 10, 25);  // slots 1..10
  ASSERT_NE(block, nullptr);
  // A second run after a gap keeps its own flag.
  CActionNode later = *project->Slots().Slot(10)->FindPlacement(block);
  // A copy of slot 10's placement put at slot 20 makes a second run after a gap of nine slots.
  project->Slots().Slot(20)->InsertPlacement(later);
  // Toggling turns the flag over on the object and on slots 1 to 10 only; the placement at slot 20
  // keeps 0.
  ASSERT_TRUE(project->ToggleTransparent(block));
  EXPECT_EQ(block->Transparent(), 1);
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(project->Slots().Slot(n)->FindPlacement(block)->transparent, 1) << n;
  EXPECT_EQ(project->Slots().Slot(20)->FindPlacement(block)->transparent, 0);
  // A second toggle turns the object and its first run back to 0.
  ASSERT_TRUE(project->ToggleTransparent(block));
  EXPECT_EQ(block->Transparent(), 0);
  EXPECT_EQ(project->Slots().Slot(1)->FindPlacement(block)->transparent, 0);
}

}  // namespace
