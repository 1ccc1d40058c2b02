// Long recordings on a virtual clock: memory stays flat, and over an hour
// with a picture source that is sometimes slow, stalls for several ticks or
// gives nothing, every sound block gets exactly its quota of video slots and
// every picture lands in the slots of the tick it was taken in.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <vector>

#include "drovi/recording/lecture_block_quota.h"
#include "drovi/recording/lecture_frame_pacer.h"
#include "tests/support/lecture_recorder_fakes.h"
#include "tests/support/message_box_recorder.h"

namespace {

using namespace std::chrono_literals;

struct SimulatedLecture {
  int soundChunks = 0;
  std::vector<AviMovieChunk> video;       // in file order
  std::vector<std::int64_t> captureTimes;  // by picture number
  int mostLiveRecords = 0;
  int liveAfterStop = -1;
  std::int64_t droppedByEngine = 0;
};

// Mode 0 (200 ms ticks, 5 frames each, 6.25 chunks a block) with 16 × 16
// pictures, 8-byte chunks and 8 bytes kept of each sound block.
SimulatedLecture RunLecture(int blocks, bool jittery, int maxPendingBlocks = 16) {
  CMessageBoxRecorder boxes;
  LectureRig rig(0, LectureStandInCodecs(8, 8));
  rig.engine->SetDropStep(CLectureFramePacer::kProgramDropStep);
  if (jittery) {
    auto random = std::make_shared<std::mt19937>(20261212);
    rig.source.SetSchedule([random](std::int64_t) {
      const int roll = std::uniform_int_distribution<int>(0, 999)(*random);
      CStampedFrameSource::Call call;
      if (roll < 10) {
        call.stallMs = std::uniform_int_distribution<int>(200, 1000)(*random);  // several ticks
      } else if (roll < 60) {
        call.stallMs = std::uniform_int_distribution<int>(15, 120)(*random);  // a slow render
      } else if (roll < 90) {
        call.empty = true;
      } else if (roll < 400) {
        call.stallMs = std::uniform_int_distribution<int>(1, 9)(*random);
      }
      return call;
    });
  }
  SimulatedLecture result;
  rig.onBlock = [&](int) {
    const LectureRecorderCounters counters = rig.engine->Counters();
    result.mostLiveRecords = std::max(result.mostLiveRecords, counters.liveRecords);
  };
  EXPECT_TRUE(rig.engine->OpenOutput());
  rig.DeliverMicBlocks(blocks, {}, maxPendingBlocks);
  EXPECT_TRUE(rig.engine->Start());
  {
    CTestWatchdog watchdog("a simulated lecture", 300s);
    // Pictures run on past the last block, so the writer is never short of them.
    rig.RunUntilAndStop((blocks + 12) * 250LL);
  }
  EXPECT_EQ(rig.engine->ErrorNumber(), 0);
  result.liveAfterStop = rig.engine->Counters().liveRecords;
  result.droppedByEngine = rig.engine->Counters().droppedFrames;
  for (AviMovieChunk& chunk : rig.File().chunks) {
    if (chunk.id == "01wb") {
      ++result.soundChunks;
    } else {
      result.video.push_back(std::move(chunk));
    }
  }
  result.captureTimes = rig.source.CaptureTimes();
  return result;
}

int QuotaSum(int mode, int blocks) {
  CLectureBlockQuota quota(mode);
  int sum = 0;
  for (int i = 0; i < blocks; ++i, quota.Advance()) sum += quota.Current();
  return sum;
}

}  // namespace

TEST(LectureRecorderTimingThreads, MemoryStaysFlatOverAnEightMinuteLecture) {
  // The clock waits whenever the writer is 6 blocks behind, as real time would.
  const SimulatedLecture lecture = RunLecture(2000, false, 6);
  EXPECT_EQ(lecture.soundChunks, 2000);
  // Each written record is freed: a few blocks and their frames are held at
  // any time, not the 2000 blocks and 12500 frames made.
  EXPECT_LE(lecture.mostLiveRecords, 6 + 6 * 7 + 10);
  EXPECT_EQ(lecture.liveAfterStop, 0);
}

TEST(LectureRecorderTimingThreads, AnHourWithAJitteryPictureSourceLosesNoFrameAndKeepsSync) {
  constexpr int kBlocks = 4 * 3600;
  const SimulatedLecture lecture = RunLecture(kBlocks, true);
  ASSERT_EQ(lecture.soundChunks, kBlocks);

  // Walk the video slots: pictures (with their numbers), placeholders, and
  // the invisible slots of dropped pictures (numbers that never appear).
  std::int64_t slot = 0;
  std::uint32_t nextNumber = 0;
  std::vector<std::uint32_t> dropped;
  int pictures = 0;
  int placeholders = 0;
  int outOfTick = 0;
  for (const AviMovieChunk& chunk : lecture.video) {
    if (chunk.data.size() == 1) {
      ++placeholders;
      ++slot;
      continue;
    }
    ASSERT_EQ(chunk.data.size(), 8u);
    const std::uint32_t number = StampOfChunk(chunk.data);
    ASSERT_GE(number, nextNumber) << "pictures out of order";
    for (; nextNumber < number; ++nextNumber, ++slot) dropped.push_back(nextNumber);
    ++nextNumber;
    ASSERT_LT(number, lecture.captureTimes.size());
    // Slots 5k-5 … 5k-1 belong to tick k (200k … 200k + 199 ms).
    const std::int64_t tickTaken = lecture.captureTimes[number] / 200;
    if (slot / 5 + 1 != tickTaken) ++outOfTick;
    ++pictures;
    ++slot;
  }
  EXPECT_EQ(outOfTick, 0) << "pictures written outside the slots of their tick";

  // Every block got exactly its quota: chunks written plus dropped slots.
  EXPECT_EQ(slot, QuotaSum(0, kBlocks));
  EXPECT_EQ(pictures + placeholders + static_cast<int>(dropped.size()), QuotaSum(0, kBlocks));
  // The stalls really cost frames, and they were all made up.
  EXPECT_GT(placeholders, 2000);

  // One slot in 1001 left out, the placeholders' slots counted with the
  // pictures': a picture taken once they add up.
  EXPECT_NEAR(static_cast<double>(dropped.size()), QuotaSum(0, kBlocks) / 1001.0, 1.0);
  // The video chunks, shown at the declared 25000/1001 a second, end with
  // the hour of sound (within ±45 ms).
  const double pictureSeconds = (pictures + placeholders) * 1001.0 / 25000.0;
  EXPECT_NEAR(pictureSeconds, kBlocks * 0.25, 0.045) << pictures + placeholders << " video chunks";
  EXPECT_LE(static_cast<std::int64_t>(dropped.size()), lecture.droppedByEngine);
}
