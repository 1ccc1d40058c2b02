// The join's thread: what it publishes for the progress window (at most
// one snapshot a frame interval, the whole count at the end) and a cancel in
// the middle of a join under a watchdog, which leaves a closed movie the
// suite takes for its own.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "drovi/editing/join_job.h"
#include "media/avi_examiner.h"
#include "tests/drovi/editing/join_test_movies.h"
#include "tests/support/avi_chunk_list.h"
#include "tests/support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

class JoinJobThreads : public ::testing::Test {
 protected:
  std::vector<CSourceClip*> Clips(const std::vector<OwnMovie>& movies) {
    std::vector<CSourceClip*> clips;
    for (const OwnMovie& movie : movies) {
      const std::string path = m_dir.File("clip" + std::to_string(m_clips.size()) + ".avi");
      EXPECT_TRUE(WriteOwnMovie(path, movie));
      m_clips.push_back(OpenClip(path));
      clips.push_back(m_clips.back().get());
    }
    return clips;
  }
  std::string Output() const { return m_dir.File("joined.avi"); }

  CTempDir m_dir;
  std::vector<std::unique_ptr<CSourceClip>> m_clips;
};

}  // namespace

TEST_F(JoinJobThreads, PublishesAtMostOnceAFrameIntervalAndTheWholeCountAtTheEnd) {
  // A recoded clip and two transitions: a join of some seconds' work.
  const std::vector<CSourceClip*> clips =
      Clips({{25, 320, 240, 16}, {30, 320, 240, 12, true, 40}, {25, 320, 240, 12, true, 80}});
  clips[0]->SetTransitionId(1);
  clips[1]->SetTransitionId(17);
  std::mutex mutex;
  std::vector<JobProgressSnapshot> snapshots;
  std::vector<Clock::time_point> times;
  CJoinJob job(clips, Output(), [&](const JobProgressSnapshot& snapshot) {
    std::lock_guard lock(mutex);
    snapshots.push_back(snapshot);
    times.push_back(Clock::now());
  });
  ASSERT_TRUE(job.Prepare()) << job.ErrorText();
  const Clock::time_point start = Clock::now();
  std::string error;
  ASSERT_EQ(RunJob(job, &error), EJobState::kDone) << error;
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  std::lock_guard lock(mutex);
  ASSERT_FALSE(snapshots.empty());
  // Three file messages and two transition messages go out at once; the
  // rest at most once every 40 ms, and the end.
  EXPECT_LE(snapshots.size(), static_cast<size_t>(elapsed / 0.040) + 1 + 5 + 1);
  int messages = 0;
  for (size_t i = 1; i < snapshots.size(); ++i) messages += snapshots[i].message != snapshots[i - 1].message;
  EXPECT_EQ(messages + 1, 5);
  EXPECT_EQ(snapshots.front().message, "파일:" + clips[0]->Path());
  EXPECT_EQ(snapshots.back().done, job.Plan().totalChunks);
  EXPECT_EQ(snapshots.back().total, job.Plan().totalChunks);
  EXPECT_FALSE(snapshots.back().frame.isNull());
  EXPECT_EQ(snapshots.back().frame.size(), QSize(320, 240));
  EXPECT_GT(job.Progress().FramesPublished(), 0);
  EXPECT_LE(job.Progress().FramesPublished(), static_cast<int>(elapsed / 0.040) + 1);
}

TEST_F(JoinJobThreads, CancelInTheMiddleLeavesAClosedOwnMovie) {
  const std::vector<CSourceClip*> clips =
      Clips({{25, 160, 120, 16}, {30, 160, 120, 16, true, 40}, {25, 160, 120, 16, true, 80}});
  clips[0]->SetTransitionId(2);
  clips[1]->SetTransitionId(9);
  // The job's thread waits in its first publish past a third of the way,
  // until the test has asked it to end.
  std::mutex mutex;
  std::condition_variable changed;
  bool reached = false;
  bool cancelled = false;
  int total = 0;
  CJoinJob job(clips, Output(), [&](const JobProgressSnapshot& snapshot) {
    std::unique_lock lock(mutex);
    if (reached || snapshot.done * 3 < snapshot.total) return;
    reached = true;
    total = snapshot.total;
    changed.notify_all();
    changed.wait_for(lock, std::chrono::seconds(30), [&] { return cancelled; });
  });
  ASSERT_TRUE(job.Prepare()) << job.ErrorText();
  ASSERT_TRUE(job.Start());
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(60), [&] { return reached; }));
  }
  job.Cancel();
  EXPECT_FALSE(job.IsFinished()) << "the cancel only asks";
  {
    std::lock_guard lock(mutex);
    cancelled = true;
  }
  changed.notify_all();
  // The watchdog: the job ends soon after its cancel.
  ASSERT_TRUE(WaitFor([&] { return job.IsFinished(); }, std::chrono::seconds(30), "the cancelled job's end"));
  job.Wait();
  EXPECT_EQ(job.State(), EJobState::kCancelled);
  EXPECT_TRUE(job.ErrorText().empty());
  EXPECT_LT(job.Progress().Done(), total);
  const AviChunkList joined = ReadAviChunkList(ReadFileBytes(Output()));
  EXPECT_TRUE(joined.complete);
  EXPECT_GT(joined.chunks.size(), 0u);
  CAviInspector inspector;
  EXPECT_TRUE(inspector.OpenOwnMovie(Output()));
}
