// The bytes the join and the conversion write from fixed clips: the suite's
// own clips written by the AVI writer from synthetic pictures and tones,
// joined with and without transitions (copied, recoded and centred clips,
// the fold transitions and a dissolve) and converted with a cut (kept at its
// size and scaled). Every written file hashes to the digest recorded below;
// the join's sound is encoded in runs on worker threads, so a digest that
// holds across runs and builds also shows that those runs are put together
// in a fixed order.
#include "tests/support/written_bytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drovi/editing/convert_job.h"
#include "drovi/editing/join_job.h"
#include "tests/drovi/editing/join_test_movies.h"
#include "tests/support/temp_dir.h"

namespace {

// The SHA-256 of each file the cases below write, as recorded when the
// cases were added; a digest changes only with a deliberate change of what
// its path writes.
constexpr const char* kTableFile = "tests/drovi/editing/written_bytes_test.cpp";
const RecordedBytes kRecorded[] = {
    {"clip (AVI writer)", "47cda39be118f1475d3216cc4fabf12896a2ef3b65d54df1e8cbe700d0b045d7"},
    {"join without a transition", "18a07c411e4497c13e31b093bc616ffc0d8db9891eec8d17d556c53eaf9f5249"},
    {"join with transitions", "ee6ef2a7016de2ff6836328092ce5d7af695180e135569bb6e8f4a21e49b7843"},
    {"convert with a cut", "77ebdbe6bb3d16c9bb29c9cf2966a75cda60bcf103ff5ba8bf2b6347ce3acce7"},
    {"convert with a cut, scaled", "c2f77d4fec8df1d6b4289856b14d57549c5ea3f2097091e32f610f8924c54a01"},
};

class DroviWrittenBytes : public ::testing::Test {
 protected:
  // Writes the movie as clip<n>.avi and opens it.
  CSourceClip& Clip(const OwnMovie& movie) {
    const std::string path = m_dir.File("clip" + std::to_string(m_clips.size()) + ".avi");
    EXPECT_TRUE(WriteOwnMovie(path, movie)) << path;
    m_clips.push_back(OpenClip(path));
    return *m_clips.back();
  }
  void ExpectRecorded(const std::string& caseName, const std::string& path) {
    ExpectRecordedBytes(kRecorded, kTableFile, caseName, path);
  }

  CTempDir m_dir;
  std::vector<std::unique_ptr<CSourceClip>> m_clips;
};

TEST_F(DroviWrittenBytes, ClipsJoinedWithAndWithoutTransitions) {
  struct Case {
    const char* name;
    std::vector<OwnMovie> movies;
    std::vector<uint32_t> transitions;  // after each clip but the last (0: none)
  };
  const Case cases[] = {
      // Copied, then recoded (another frame rate), then centred on black.
      {"join without a transition",
       {{25, 160, 120, 9}, {25, 160, 120, 8, true, 60}, {30, 160, 120, 9, true, 120}, {25, 128, 96, 8, true, 200}},
       {0, 0, 0}},
      // The two fold transitions and a dissolve.
      {"join with transitions",
       {{25, 160, 120, 9}, {25, 160, 120, 9, true, 100}, {25, 160, 120, 9, true, 200}, {25, 160, 120, 8, true, 300}},
       {3, 4, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_clips.clear();
    std::vector<CSourceClip*> clips;
    for (const OwnMovie& movie : c.movies) clips.push_back(&Clip(movie));
    for (size_t i = 0; i < c.transitions.size(); ++i) clips[i]->SetTransitionId(c.transitions[i]);
    const std::string output = m_dir.File(std::string("joined.avi"));
    CJoinJob job(clips, output);
    ASSERT_TRUE(job.Prepare()) << job.ErrorText();
    std::string error;
    ASSERT_EQ(RunJob(job, &error), EJobState::kDone) << error;
    ExpectRecorded(c.name, output);
  }
  ExpectRecorded("clip (AVI writer)", m_clips.front()->Path());
}

TEST_F(DroviWrittenBytes, ClipConvertedWithACut) {
  struct Case {
    const char* name;
    ConvertOptions options;
  };
  const std::string output = m_dir.File("converted.avi");
  ConvertOptions scaled = CutOptions(0.5, 3.0, output);
  scaled.resize = true;
  scaled.width = 128;
  scaled.height = 96;
  const Case cases[] = {
      {"convert with a cut", CutOptions(1.0, 2.5, output)},
      {"convert with a cut, scaled", scaled},
  };
  CSourceClip& clip = Clip({25, 160, 120, 16});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CConvertJob job(clip, c.options);
    ASSERT_TRUE(job.Prepare()) << job.ErrorText();
    std::string error;
    ASSERT_EQ(RunJob(job, &error), EJobState::kDone) << error;
    ExpectRecorded(c.name, output);
  }
}

}  // namespace
