#include "droviplayer/player_bar_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const CPlayerBarLayout k640x400(640, 400);

TEST(PlayerBarLayout, TheSeekTrackSpans18To454At640) {
  EXPECT_EQ(k640x400.SeekTrack().left, 18);
  EXPECT_EQ(k640x400.SeekTrack().right, 454);
  EXPECT_EQ(k640x400.TrackLength(), 436);
  EXPECT_EQ(k640x400.TimeTextX(), 458);
}

TEST(PlayerBarLayout, ClicksReachTheirAreasInOrder) {
  struct Case {
    int x, y;
    EPlayerArea area;
  };
  const std::vector<Case> cases = {
      {10, 0, EPlayerArea::kTopBand},    {639, 79, EPlayerArea::kTopBand},
      {320, 80, EPlayerArea::kPicture},  {0, 399, EPlayerArea::kPicture},
      {3, 400, EPlayerArea::kPlay},      {14, 411, EPlayerArea::kPlay},
      {15, 405, EPlayerArea::kNone},     {18, 402, EPlayerArea::kSeek},
      {453, 409, EPlayerArea::kSeek},    {18, 401, EPlayerArea::kNone},
      {454, 405, EPlayerArea::kNone},    {527, 405, EPlayerArea::kTag},
      {538, 411, EPlayerArea::kTag},     {548, 400, EPlayerArea::kThumbnails},
      {559, 405, EPlayerArea::kThumbnails}, {572, 401, EPlayerArea::kVolume},
      {621, 410, EPlayerArea::kVolume},  {572, 400, EPlayerArea::kNone},
      {628, 400, EPlayerArea::kFullScreen}, {639, 411, EPlayerArea::kFullScreen},
      {640, 405, EPlayerArea::kNone},    {-1, 200, EPlayerArea::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(k640x400.ClickArea(c.x, c.y), c.area) << c.x << "," << c.y;
}

TEST(PlayerBarLayout, TheHandShowsOverTheAreasItBelongsTo) {
  struct Case {
    int x, y;
    bool playing, take, hand;
  };
  const std::vector<Case> cases = {
      {320, 200, false, true, true},  {320, 200, true, true, false},   // the picture, while not playing
      {5, 405, true, true, true},     {550, 405, true, true, true},    // play, thumbnails
      {600, 405, true, true, true},   {630, 405, true, true, true},    // volume, full screen
      {530, 405, true, true, true},   {530, 405, true, false, false},  // tag only with Take 1
      {100, 405, false, true, false}, {500, 405, false, true, false},  // seek track, time text
      {320, 20, false, true, false},                                   // above the picture
  };
  for (const Case& c : cases)
    EXPECT_EQ(k640x400.HandCursorAt(c.x, c.y, c.playing, c.take), c.hand)
        << c.x << "," << c.y << " playing " << c.playing << " take " << c.take;
}

TEST(PlayerBarLayout, ProgressAndMarkerScaleOnTheTrack) {
  EXPECT_EQ(k640x400.Progress(120, 240)->right, 18 + 218);
  EXPECT_EQ(k640x400.Progress(240, 240)->right, 454);
  EXPECT_EQ(k640x400.Marker(40, 240)->left, 72 + 15);
  EXPECT_EQ(k640x400.Marker(40, 240)->right, 72 + 21);
  EXPECT_EQ(k640x400.Marker(0, 240)->left, 15);
}

TEST(PlayerBarLayout, NothingScalesOnAZeroTotalOrANarrowControl) {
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

TEST(PlayerBarLayout, VolumeStepsHalveTheOutputFromTheLeft) {
  struct Case {
    int x;
    int step;
    std::uint32_t volume;
    int barLeft;  // of the volume bar at level 12 - step
  };
  const std::vector<Case> cases = {
      {572, 0, 0xFFFF, 572}, {576, 0, 0xFFFF, 572}, {577, 1, 0x7FFF, 577},
      {597, 6, 0x3FF, 597},  {621, 11, 0x1F, 618},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(k640x400.VolumeStep(c.x), c.step) << c.x;
    EXPECT_EQ(PlayerVolumeForStep(c.step), c.volume) << c.x;
    EXPECT_EQ(k640x400.Volume(kPlayerVolumeLevels - c.step).left, c.barLeft) << c.x;
  }
  EXPECT_EQ(k640x400.Volume(0).left, 622);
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
