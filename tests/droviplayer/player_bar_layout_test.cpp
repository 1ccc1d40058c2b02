// The bar's arithmetic that clicks cannot reach cheaply: scaling on the
// track, a seek only within what is indexed, the volume's halving steps and
// the time texts. Where a click or a move lands on the bar is checked through
// the real control in drovi_player_ctrl_threads_test.cpp.
#include "droviplayer/player_bar_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One layout for a 640 × 400 control, shared by the tests; their numbers all follow from it.
const CPlayerBarLayout k640x400(640, 400);

TEST(PlayerBarLayout, ProgressAndMarkerScaleOnTheTrack) {
  // The track starts at x 18 and is 436 wide: 120 of 240 chunks reach 18 + 218, and all 240 reach
  // 454.
  EXPECT_EQ(k640x400.Progress(120, 240)->right, 18 + 218);
  EXPECT_EQ(k640x400.Progress(240, 240)->right, 454);
  // 40 of 240 is 436 / 6 = 72.67, cut to 72; the marker then runs from 15 to 21 past that offset.
  EXPECT_EQ(k640x400.Marker(40, 240)->left, 72 + 15);
  EXPECT_EQ(k640x400.Marker(40, 240)->right, 72 + 21);
  EXPECT_EQ(k640x400.Marker(0, 240)->left, 15);
}

TEST(PlayerBarLayout, NothingScalesOnAZeroTotalOrANarrowControl) {
  // 204 is 640 less the 436 the track takes at 640; at this width nothing scales, just as with a
  // zero total.
  const CPlayerBarLayout narrow(204, 100);
  EXPECT_FALSE(k640x400.Progress(10, 0));
  EXPECT_FALSE(k640x400.Marker(10, 0));
  EXPECT_FALSE(k640x400.SeekTarget(100, 0, 0));
  EXPECT_FALSE(narrow.Progress(10, 20));
  EXPECT_FALSE(narrow.Marker(10, 20));
  EXPECT_FALSE(narrow.SeekTarget(10, 20, 20));
  EXPECT_FALSE(CPlayerBarLayout(1, 1).SeekTarget(0, 20, 20));
}

TEST(PlayerBarLayout, ASeekClickGoesOnlyWithinWhatIsIndexed) {
  struct Case {
    int x;
    std::uint32_t indexed;
    std::optional<std::uint32_t> target;
  };
  const std::vector<Case> cases = {
      {18, 240, 0u},  {236, 240, 120u}, {236, 121, 120u}, {236, 120, std::nullopt},
      {453, 240, 239u}, {17, 240, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(k640x400.SeekTarget(c.x, 240, c.indexed), c.target) << c.x;
}

TEST(PlayerBarLayout, EachVolumeStepHalvesTheOutput) {
  std::uint32_t previous = PlayerVolumeForStep(0);
  EXPECT_EQ(previous, 0xFFFFu);
  for (int step = 1; step < kPlayerVolumeLevels; ++step) {
    const std::uint32_t volume = PlayerVolumeForStep(step);
    // Integer halving from 0xFFFF: step 1 gives 0x7FFF, step 2 gives 0x3FFF, and so on through
    // every level.
    EXPECT_EQ(volume, previous / 2) << step;
    previous = volume;
  }
}

TEST(PlayerBarLayout, TimesAreMinutesAndSecondsOfTheChunks) {
  struct Case {
    std::int64_t chunks;
    const char* text;
  };
  const std::vector<Case> cases = {
      {0, "000:00"}, {-1, "000:00"}, {40, "000:10"}, {240, "001:00"}, {2, "000:00"}, {3, "000:01"}, {1, "000:00"},
      {24010, "100:01"},
  };
  for (const Case& c : cases) EXPECT_EQ(PlayerChunkTime(c.chunks), c.text) << c.chunks;
  EXPECT_EQ(PlayerTimeText(40, 240), "000:10/001:00");
}

TEST(PlayerBarLayout, AHeaderCountPastWhatTheBarShowsGivesWayToTheFoundCount) {
  // Past the most the bar shows, the minutes outgrow their three digits.
  EXPECT_EQ(PlayerChunkTime(kPlayerMostChunksShown), "999:59");
  EXPECT_EQ(PlayerChunkTime(kPlayerMostChunksShown + 1), "1000:00");
  struct Case {
    std::uint32_t header;
    std::uint32_t found;
    std::uint32_t shown;
  };
  const std::vector<Case> cases = {
      {240, 12, 240},
      {240, 300, 240},
      {kPlayerMostChunksShown, 40, kPlayerMostChunksShown},
      {kPlayerMostChunksShown + 1, 40, 40},
      {0xFFFFFFFFu, 40, 40},
  };
  for (const Case& c : cases) EXPECT_EQ(PlayerShownTotal(c.header, c.found), c.shown) << c.header;
}

}  // namespace
