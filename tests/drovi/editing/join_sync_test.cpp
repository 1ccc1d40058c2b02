// A join of own clips keeps picture and sound together across its seam: a
// clip of flashes and beeps (a beep 5 ms after each flash) joined after
// another without a transition has each beep within 20 ms of its flash in
// the joined movie, the one right after the seam too.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drovi/editing/join_job.h"
#include "tests/drovi/editing/join_test_movies.h"
#include "tests/media/flash_beep_movie.h"
#include "tests/support/flash_beep.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr int kBlocks = 8;  // two seconds: a whole number of frames at 25 and 30 fps

struct SeamCase {
  const char* name;
  int fps;
};

class JoinSeamSyncThreads : public ::testing::TestWithParam<SeamCase> {
 protected:
  CTempDir m_dir;
};

TEST_P(JoinSeamSyncThreads, EachBeepStaysWithItsFlashAcrossTheSeam) {
  const SeamCase& c = GetParam();
  // A flash a second into the first clip; the second clip flashes on its
  // first frame and a second in. The first clip is digitally silent up to
  // its beep, as a movie with a silent start: its sound keeps its place all
  // the same.
  const std::string first = m_dir.File("first.avi");
  const std::string second = m_dir.File("second.avi");
  ASSERT_NO_FATAL_FAILURE(WriteFlashAndBeepMovie(first, c.fps, kBlocks, {c.fps}, kWidth, kHeight));
  ASSERT_NO_FATAL_FAILURE(WriteFlashAndBeepMovie(second, c.fps, kBlocks, {0, c.fps}, kWidth, kHeight));
  std::vector<std::unique_ptr<CSourceClip>> owned;
  owned.push_back(OpenClip(first));
  owned.push_back(OpenClip(second));
  owned[0]->SetTransitionId(0);
  const std::string output = m_dir.File("joined.avi");
  CJoinJob job({owned[0].get(), owned[1].get()}, output);
  ASSERT_TRUE(job.Prepare()) << job.ErrorText();
  std::string error;
  ASSERT_EQ(RunJob(job, &error), EJobState::kDone) << error;

  ASSERT_NO_FATAL_FAILURE(ExpectEachBeepWithItsFlash(output, kWidth, kHeight, c.fps, 3));
}

INSTANTIATE_TEST_SUITE_P(Join, JoinSeamSyncThreads, ::testing::Values(SeamCase{"TwentyFive", 25}, SeamCase{"Thirty", 30}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
