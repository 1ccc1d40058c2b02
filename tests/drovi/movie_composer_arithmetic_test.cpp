// The numbers of a recording: echo, level and music mixing of the sound
// blocks, the frame drop of movie recordings, the sound-block limit and the
// camera recording's frame rate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "drovi/recording/movie_composer_interleave.h"
#include "drovi/recording/movie_composer_pacing.h"
#include "drovi/recording/movie_composer_sound_mixer.h"
#include "media/frame_record.h"
#include "media/pcm_block.h"

namespace {

// Packs 16-bit samples into a frame record at two bytes each; SamplesOf reads them back the same
// way.
std::unique_ptr<CFrameRecord> BlockOf(std::vector<std::int16_t> samples) {
  auto record = std::make_unique<CFrameRecord>();
  record->SetData(0, samples.data(), static_cast<std::uint32_t>(samples.size() * 2));
  return record;
}

std::vector<std::int16_t> SamplesOf(const CFrameRecord& record) {
  std::vector<std::int16_t> samples(record.Size() / 2);
  std::memcpy(samples.data(), record.Data(), record.Size());
  return samples;
}

TEST(MovieComposerArithmetic, EchoLevelAndMusic) {
  struct Case {
    const char* name;
    bool echo;
    int level;
    std::vector<std::int16_t> sound;
    std::vector<std::int16_t> music;  // empty: no music
    std::vector<std::int16_t> expected;
  };
  // Traced cases: level 1 turns 1000 into 7 and 127 into 0, and level 0 silences everything. With
  // music, each side is halved toward zero before the two halves are added, so -3 and -5 give -1 +
  // -2, and 32767 twice gives 16383 + 16383 = 32766. Level 14 brings 1001 down before halving, to
  // 250.
  const Case cases[] = {
      {"echo from silence", true, 16, {10000, -10000}, {}, {6999, -6999}},
      {"level 1", false, 1, {1000, -1000, 127}, {}, {7, -7, 0}},
      {"level 0", false, 0, {1000, -1000}, {}, {0, 0}},
      {"music halves truncate toward zero", false, 16, {-3, 5, -32768, 32767}, {-5, -7, -32768, 32767},
       {-1 + -2, 2 + -3, -32768, 32766}},
      {"level before music", false, 14, {1001, -1001}, {101, -101}, {250 + 50, -250 - 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMovieComposerSoundMixer mixer;
    mixer.SetEcho(c.echo);
    mixer.SetMicLevel(c.level);
    auto block = BlockOf(c.sound);
    // An empty music vector passes null to Mix, the no-music path.
    auto music = c.music.empty() ? nullptr : BlockOf(c.music);
    mixer.Mix(*block, music.get());
    EXPECT_EQ(SamplesOf(*block), c.expected);
  }
}

TEST(MovieComposerArithmetic, EchoCarriesTheLastResultIntoTheNextBlock) {
  CMovieComposerSoundMixer mixer;
  mixer.SetEcho(true);
  auto first = BlockOf({10000});
  mixer.Mix(*first, nullptr);
  auto second = BlockOf({0});
  mixer.Mix(*second, nullptr);
  EXPECT_EQ(SamplesOf(*second), std::vector<std::int16_t>{2099});  // 6999 x 0.3
  // Reset forgets the carried result, so the next silent block stays silent.
  mixer.Reset();
  auto third = BlockOf({0});
  mixer.Mix(*third, nullptr);
  EXPECT_EQ(SamplesOf(*third), std::vector<std::int16_t>{0});
}

TEST(MovieComposerArithmetic, OffsetAddsSilenceOnceOrDropsBlockByBlock) {
  CMovieComposerSoundOffset offset;
  offset.Set(2);
  // A positive offset comes back whole from the first Take and then 0; a negative one comes back
  // as -1 per Take until used up, and Pending shows what remains.
  EXPECT_EQ(offset.Take(), 2);
  EXPECT_EQ(offset.Take(), 0);
  offset.Set(-2);
  EXPECT_EQ(offset.Take(), -1);
  EXPECT_EQ(offset.Pending(), -1);
  EXPECT_EQ(offset.Take(), -1);
  EXPECT_EQ(offset.Take(), 0);
}

TEST(MovieComposerArithmetic, MovieFramesDropOneIn1000) {
  struct Case {
    std::uint32_t periodUs;
    int firstDrop;
  };
  // The sum of the steps reaches a period on the thousandth frame, or just
  // before it where the division rounds down.
  for (const Case& c : {Case{40000, 1000}, Case{33367, 1000}, Case{50000, 999}, Case{0, 1000}}) {
    SCOPED_TRACE(c.periodUs);
    CMovieComposerPacing pacing;
    // A period of 0 behaves as the 40000 µs default, as the checks after the loop show.
    pacing.SetFrameRate(c.periodUs);
    std::vector<int> dropped;
    for (int frame = 1; frame <= 2100; ++frame)
      if (!pacing.TakeFrame()) dropped.push_back(frame);
    // Over 2100 frames there are exactly two drops, 1000 frames apart.
    ASSERT_EQ(dropped.size(), 2u);
    EXPECT_EQ(dropped[0], c.firstDrop);
    EXPECT_EQ(dropped[1] - dropped[0], 1000);
  }
  CMovieComposerPacing pacing;
  pacing.SetFrameRate(0);
  // The default period of 40000 µs gives a Rate of 25000 and 6.25 frames per block.
  EXPECT_EQ(pacing.FramePeriodUs(), 40000u);
  EXPECT_EQ(pacing.Rate(), 25000u);
  EXPECT_DOUBLE_EQ(pacing.FramesPerBlock(), 6.25);
  pacing.SetFrameRate(33367);
  EXPECT_EQ(pacing.Rate(), 29970u);
}

TEST(MovieComposerArithmetic, MovieFramesBeforeTheirSlotAreSurplus) {
  struct Case {
    const char* name;
    std::vector<std::uint32_t> timesMs;
    std::vector<bool> taken;
  };
  // Declared at 40000 µs: slots every 40 ms from the first frame taken; a
  // frame 20 ms or more before its slot is surplus.
  const Case cases[] = {
      {"at the declared rate", {0, 40, 80, 120}, {true, true, true, true}},
      {"twice the rate", {0, 20, 40, 60, 80}, {true, false, true, false, true}},
      {"one and a half times the rate", {0, 26, 53, 80, 106, 133, 160}, {true, true, false, true, true, false, true}},
      // Frame 80 stands in slot 40, so the picture runs ahead until early
      // frames fill the slots up again.
      {"a late frame's place is made up by early ones", {0, 80, 100, 120, 140}, {true, true, true, true, false}},
      {"a seek back starts the slots afresh", {0, 20, 40, 0, 20, 40}, {true, false, true, true, false, true}},
      {"the first frame opens the slots wherever it starts", {60000, 60020, 60040}, {true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMovieComposerPacing pacing;
    pacing.SetFrameRate(40000);
    std::vector<bool> taken;
    for (std::uint32_t time : c.timesMs) {
      // Only frames that are not surplus are passed to SlotTaken, so only taken frames move the
      // slots on.
      const bool surplus = pacing.IsSurplus(time);
      if (!surplus) pacing.SlotTaken(time);
      taken.push_back(!surplus);
    }
    EXPECT_EQ(taken, c.taken);
  }
  // A new recording, or a new rate, opens the slots again.
  CMovieComposerPacing pacing;
  pacing.SetFrameRate(40000);
  pacing.SlotTaken(0);
  EXPECT_TRUE(pacing.IsSurplus(20));
  // RestartSlots, and later a new frame rate, clear the slot history, so a frame at 20 ms is no
  // longer surplus.
  pacing.RestartSlots();
  EXPECT_FALSE(pacing.IsSurplus(20));
  pacing.SlotTaken(0);
  pacing.SetFrameRate(20000);
  EXPECT_FALSE(pacing.IsSurplus(20));
}

TEST(MovieComposerArithmetic, BlockLimitCoversTheWholeMovieAfterTheStart) {
  struct Case {
    const char* name;
    std::int64_t durationMs;
    std::int64_t skipMs;
    std::int64_t limit;
  };
  const Case cases[] = {
      {"4.0 s", 4000, 0, 16},
      {"10.0 s", 10000, 0, 40},
      {"10.1 s: the last part-block counts whole", 10100, 0, 41},
      {"10.999 s", 10999, 0, 44},
      {"from 3 s of 10.999 s", 10999, 2999, 32},
      {"from 0.1 s of 10.1 s", 10100, 100, 40},
      {"start at the end", 4000, 4000, 0},
      {"start past the end", 1000, 5000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMovieComposerBlockLimit limit;
    limit.SetDuration(c.durationMs);
    limit.SkipStart(c.skipMs);
    // 4.0 s gives 16 blocks and 10.0 s gives 40, so a block here is 250 ms. A part-block counts
    // whole, so 10.1 s gives 41. SkipStart takes away the skipped time first, and a start at or
    // past the end gives 0.
    EXPECT_EQ(limit.Limit(), c.limit);
    // The block just before the limit is not yet the last; the block at the limit, or block 1 when
    // the limit is 0, is.
    EXPECT_FALSE(c.limit > 1 && limit.IsLastBlock(c.limit - 1));
    EXPECT_TRUE(limit.IsLastBlock(std::max<std::int64_t>(c.limit, 1)));
  }
  EXPECT_EQ(CMovieComposerBlockLimit().Limit(), 14400);  // one hour until told
}

TEST(MovieComposerArithmetic, CameraRecordingFrameRate) {
  // (50, 16) gives {80000, 12500} and (80, 16) gives {50000, 20000}; a zero for either argument
  // gives the default-constructed rate.
  EXPECT_EQ(CameraRecordingFrameRate(50, 16), (AviFrameRate{80000, 12500}));
  EXPECT_EQ(CameraRecordingFrameRate(80, 16), (AviFrameRate{50000, 20000}));
  EXPECT_EQ(CameraRecordingFrameRate(0, 16), AviFrameRate{});
  EXPECT_EQ(CameraRecordingFrameRate(10, 0), AviFrameRate{});
}

}  // namespace
