// The lecture engine's timing without threads: the writer's video chunks per
// sound block, the video thread's ticks with their quotas and placeholders,
// and the frame drop.
#include <gtest/gtest.h>

#include <vector>

#include "drovi/recording/lecture_block_quota.h"
#include "drovi/recording/lecture_frame_pacer.h"

namespace {

std::vector<int> Quotas(int mode, int blocks) {
  CLectureBlockQuota quota(mode);
  std::vector<int> result;
  for (int i = 0; i < blocks; ++i) {
    result.push_back(quota.Current());
    quota.Advance();
  }
  return result;
}

// Takes frames up to the quota of each pass's tick, as the video thread does
// when nothing is slow.
int TakeAll(CLectureFramePacer& pacer) {
  int taken = 0;
  while (pacer.WantsFrame()) {
    pacer.TakeFrame();
    ++taken;
  }
  return taken;
}

}  // namespace

TEST(LectureRecorderPacing, WriterQuotaPerBlockByMode) {
  const struct {
    int mode;
    std::vector<int> quotas;
  } cases[] = {
      {0, {6, 6, 6, 6, 7, 6, 6, 6, 7, 6, 6, 6, 7}},
      {1, {8, 7, 8, 7, 8, 7}},
      {2, {5, 5, 5}},
      {3, {3, 3, 3}},
      {4, {2, 2, 2}},
      {5, {1, 1, 1}},
      {-3, {1, 1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Quotas(c.mode, static_cast<int>(c.quotas.size())), c.quotas) << "mode " << c.mode;
  }
}

TEST(LectureRecorderPacing, TickLengthAndQuotaByMode) {
  const struct {
    int mode;
    int tickMs;
    std::vector<int> quotas;  // ticks 0, 1, 2, 3
  } cases[] = {
      {0, 200, {5, 5, 5, 5}}, {1, 250, {8, 7, 8, 7}}, {2, 250, {5, 5, 5, 5}},
      {3, 250, {3, 3, 3, 3}}, {4, 250, {2, 2, 2, 2}}, {5, 250, {1, 1, 1, 1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CLectureFramePacer::TickMs(c.mode), c.tickMs) << "mode " << c.mode;
    for (int tick = 0; tick < 4; ++tick) {
      EXPECT_EQ(CLectureFramePacer::TickQuota(c.mode, tick), c.quotas[tick]) << "mode " << c.mode << " tick " << tick;
    }
  }
}

TEST(LectureRecorderPacing, FirstTickRecordsNothing) {
  CLectureFramePacer pacer(0, 0.0f, 1000);  // ticks of 200 ms: the first runs to 1200
  EXPECT_FALSE(pacer.WantsFrame());
  EXPECT_EQ(pacer.Advance(1199).ticks, 0);
  EXPECT_FALSE(pacer.WantsFrame());
  const CLectureFramePacer::TickEnd end = pacer.Advance(1200);
  EXPECT_EQ(end.ticks, 1);
  EXPECT_EQ(end.missing, 0);  // the first tick wants nothing
  EXPECT_EQ(pacer.TickCounter(), 1);
  EXPECT_TRUE(pacer.WantsFrame());
  EXPECT_EQ(TakeAll(pacer), 5);
  EXPECT_EQ(pacer.Advance(1400).missing, 0);
}

TEST(LectureRecorderPacing, ThreeOfFiveFramesLeaveTwoPlaceholders) {
  CLectureFramePacer pacer(0, 0.0f, 0);
  pacer.Advance(200);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(pacer.WantsFrame());
    pacer.TakeFrame();
  }
  const CLectureFramePacer::TickEnd end = pacer.Advance(400);
  EXPECT_EQ(end.ticks, 1);
  EXPECT_EQ(end.framesInEndedTick, 3);
  EXPECT_EQ(end.missing, 2);
}

TEST(LectureRecorderPacing, StallsArePaddedForEveryTickTheyMissed) {
  const struct {
    const char* name;
    int mode;
    std::int64_t stallFrom;  // the pass that stalls starts in this tick
    int framesBefore;        // taken in that tick before the stall
    int ticksSpanned;        // the pass ends this many ticks later
    int missing;
  } cases[] = {
      {"two ticks lost after two frames", 0, 1, 2, 3, (5 - 2) + 5 + 5},
      {"one full tick lost", 0, 3, 5, 2, 5},
      {"stall out of the unrecorded first tick", 0, 0, 0, 3, 5 + 5},
      {"30 a second, quotas 7 then 8", 1, 1, 7, 3, 8 + 7},
      {"30 a second from an 8-frame tick", 1, 2, 1, 2, (8 - 1) + 7},
      {"4 a second", 5, 1, 0, 4, 1 + 1 + 1 + 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int tickMs = CLectureFramePacer::TickMs(c.mode);
    CLectureFramePacer pacer(c.mode, 0.0f, 0);
    for (std::int64_t tick = 1; tick <= c.stallFrom; ++tick) {
      TakeAll(pacer);
      ASSERT_EQ(pacer.Advance(tick * tickMs).missing, 0);
    }
    for (int i = 0; i < c.framesBefore; ++i) pacer.TakeFrame();
    const CLectureFramePacer::TickEnd end = pacer.Advance((c.stallFrom + c.ticksSpanned) * tickMs + tickMs / 2);
    EXPECT_EQ(end.ticks, c.ticksSpanned);
    EXPECT_EQ(end.missing, c.missing);
    EXPECT_EQ(pacer.TickCounter(), c.stallFrom + c.ticksSpanned);
  }
}

TEST(LectureRecorderPacing, TheProgramsStepLeavesOutOneFrameIn1001) {
  CLectureFramePacer pacer(0, CLectureFramePacer::kProgramDropStep, 0);
  std::vector<std::int64_t> dropped;
  for (std::int64_t frame = 1; frame <= 4100; ++frame) {
    if (!pacer.TakeFrame()) dropped.push_back(frame);
  }
  ASSERT_EQ(dropped.size(), 4u);
  // The float sum of 1000 steps falls just short of 1: 1001 frames are kept
  // before the first is left out, then one in 1001 from there on.
  EXPECT_EQ(dropped[0], 1002);
  for (std::size_t i = 1; i < dropped.size(); ++i) EXPECT_EQ(dropped[i] - dropped[i - 1], 1001) << i;
  EXPECT_EQ(pacer.DroppedFrames(), static_cast<std::int64_t>(dropped.size()));
  EXPECT_EQ(pacer.FramesCaptured(), 4100);
}

// Frames a tick missed take slots (placeholders) like frames taken, so they
// count towards the drop: after 5 frames and 1000 missed, the next is left out.
TEST(LectureRecorderPacing, MissedFramesCountTowardsTheDrop) {
  CLectureFramePacer pacer(0, CLectureFramePacer::kProgramDropStep, 0);
  pacer.Advance(200);  // the first recorded tick
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(pacer.TakeFrame());
  const CLectureFramePacer::TickEnd end = pacer.Advance(202 * 200);
  EXPECT_EQ(end.missing, 1000);
  EXPECT_FALSE(pacer.TakeFrame());
  EXPECT_EQ(pacer.DroppedFrames(), 1);
  EXPECT_TRUE(pacer.TakeFrame());
}

TEST(LectureRecorderPacing, NoDropWithoutAStep) {
  CLectureFramePacer pacer(0, 0.0f, 0);
  for (int frame = 0; frame < 5000; ++frame) ASSERT_TRUE(pacer.TakeFrame());
}
