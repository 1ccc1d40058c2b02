// Every movie Drovi writes, end to end, judged by the same checks: a
// recording from a movie, a lecture, joins of three clips with and without
// transitions, a convert with a cut and the repair of a killed recording.
// ffmpeg decodes each whole without a word, its sound ends with its picture,
// each source's own tone is heard where it belongs, and where one tone runs
// into the next the sound never falls silent for longer than an AC-3 frame.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drovi/editing/convert_job.h"
#include "drovi/editing/join_job.h"
#include "drovi/editing/transition_schedule.h"
#include "media/avi_codecs.h"
#include "media/pcm_block.h"
#include "tests/drovi/editing/join_test_movies.h"
#include "tests/drovi/movie_composer_player_rig.h"
#include "tests/media/avi_examiner_fixtures.h"
#include "tests/support/audio_signal.h"
#include "tests/support/lecture_recorder_fakes.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "tests/support/whole_movie_checks.h"

namespace {

using namespace std::chrono_literals;

constexpr double kBlockSeconds = 0.25;
constexpr double kOwnLevel = 8000.0;  // the tone level of the movies the tests write themselves

struct WrittenMovie {
  std::string path;
  WholeMovieExpectation expect;
};

// Records a three-second movie of ffmpeg's (a 1000 Hz tone) from its start
// through the movie player and the composer.
void RecordFromAMovie(CTempDir& dir, WrittenMovie* movie) {
  constexpr double kSeconds = 3.0;
  MediaFixtureOptions options;
  options.seconds = kSeconds;
  options.width = 160;
  options.height = 96;
  options.sineHz = 1000;
  std::string log;
  const std::string source = MakeMediaFixture(dir.Path(), MediaFixture::AviXvidAc3, options, &log);
  ASSERT_FALSE(source.empty()) << log;
  movie->path = dir.File("recorded.avi");
  CPlayerRecording recording;
  ASSERT_TRUE(recording.Open(source, movie->path));
  ASSERT_TRUE(recording.Start());
  const bool finished = recording.WaitForWriter(std::chrono::milliseconds(static_cast<int>(kSeconds * 1000) + 20000));
  recording.Finish();
  ASSERT_TRUE(finished) << recording.composer->BlocksWritten() << " blocks written";
  ASSERT_FALSE(recording.composer->HasError()) << recording.composer->ErrorText();
  // The lavfi sine's peak in each channel of the fixture's stereo.
  movie->expect.tones = {{1000, 0, kSeconds, 32767.0 / 8.0 / 1.4142135623730951}};
}

// A lecture of four seconds on the engine's virtual clock: stamped pictures
// and a microphone giving a 700 Hz tone, through XviD and AC-3, stopped at
// stopMs of virtual time (its last block comes at 4000 ms).
void RecordALecture(CTempDir& dir, WrittenMovie* movie, std::int64_t stopMs) {
  constexpr int kBlocks = 16;
  LectureRig rig(0, InstalledAviCodecs());
  const std::vector<std::uint8_t> block = SamplesToBytes(MakeStereoTone(kPcmBlockFrames, 700, 700, kOwnLevel));
  ASSERT_TRUE(rig.engine->OpenOutput());
  rig.DeliverMicBlocks(kBlocks, [block](int) { return block; });
  ASSERT_TRUE(rig.engine->Start());
  {
    CTestWatchdog watchdog("a lecture of 16 blocks", 120s);
    rig.RunUntilAndStop(stopMs);
  }
  movie->path = dir.File("lecture.avi");
  WriteFileBytes(movie->path, rig.file->bytes);
  movie->expect.tones = {{700, 0, kBlocks * kBlockSeconds, kOwnLevel}};
}

void LectureStoppedLater(CTempDir& dir, WrittenMovie* movie) { RecordALecture(dir, movie, 5000); }
void LectureStoppedAtItsLastBlock(CTempDir& dir, WrittenMovie* movie) { RecordALecture(dir, movie, 4010); }

// Joins three clips of the suite's writer (500, 1000 and 1500 Hz, nine
// blocks each) with the given transitions after the first two (0: none).
void Join(CTempDir& dir, WrittenMovie* movie, const std::vector<std::uint32_t>& transitions) {
  constexpr int kClipBlocks = 9;
  const std::vector<int> tones = {500, 1000, 1500};
  std::vector<std::unique_ptr<CSourceClip>> clips;
  std::vector<CSourceClip*> order;
  for (std::size_t i = 0; i < tones.size(); ++i) {
    OwnMovie own;
    own.soundChunks = kClipBlocks;
    own.toneHz = tones[i];
    own.firstPicture = static_cast<int>(i) * 100;
    const std::string path = dir.File("clip" + std::to_string(i) + ".avi");
    ASSERT_TRUE(WriteOwnMovie(path, own)) << path;
    clips.push_back(OpenClip(path));
    if (i < transitions.size()) clips.back()->SetTransitionId(transitions[i]);
    order.push_back(clips.back().get());
  }
  movie->path = dir.File("joined.avi");
  CJoinJob job(order, movie->path);
  ASSERT_TRUE(job.Prepare()) << job.ErrorText();
  std::string error;
  ASSERT_EQ(RunJob(job, &error), EJobState::kDone) << error;

  double start = 0;
  for (std::size_t i = 0; i < tones.size(); ++i) {
    movie->expect.tones.push_back({static_cast<double>(tones[i]), start, start + kClipBlocks * kBlockSeconds, kOwnLevel});
    start += kClipBlocks * kBlockSeconds;
    if (i + 1 == tones.size()) break;
    const int silent = CountTransition(transitions[i], 160, 120, 40000, 1).silentBlocks;
    if (silent == 0) movie->expect.seams.push_back(start);
    start += silent * kBlockSeconds;
  }
}

void JoinWithoutTransitions(CTempDir& dir, WrittenMovie* movie) { Join(dir, movie, {0, 0}); }
void JoinWithTwoTransitions(CTempDir& dir, WrittenMovie* movie) { Join(dir, movie, {2, 9}); }

// Converts 0.5 s to 1.5 s of a clip whose 500 Hz tone turns to 1000 Hz a
// second in.
void ConvertACut(CTempDir& dir, WrittenMovie* movie) {
  const std::string path = dir.File("clip.avi");
  ASSERT_TRUE(WriteOwnMovie(path, ToneChangingMovie(9, 4))) << path;
  std::unique_ptr<CSourceClip> clip = OpenClip(path);
  movie->path = dir.File("cut.avi");
  CConvertJob job(*clip, CutOptions(0.5, 1.5, movie->path));
  ASSERT_TRUE(job.Prepare()) << job.ErrorText();
  std::string error;
  ASSERT_EQ(RunJob(job, &error), EJobState::kDone) << error;
  // The cut starts on the clip's frame at 0.5 s and its sound with it: the
  // clip's tone changes (at its sample 48000) that much before the cut's.
  const SoundSpan span = job.Sound();
  ASSERT_NEAR(span.first / 48000.0, 0.5, kFramePeriod25);
  const double change = (48000 - span.first) / 48000.0;
  movie->expect.tones = {{500, 0, change, kOwnLevel}, {1000, change, span.samples / 48000.0, kOwnLevel}};
  movie->expect.seams = {change};
}

// Repairs a recording killed after a block's sound and before its frames.
// The cut leaves the sound's last AC-3 frame short: ffmpeg may say so, and
// the sound may run that frame longer.
void RepairAKilledRecording(CTempDir& dir, WrittenMovie* movie) {
  const std::string killed = dir.File("killed.avi");
  const int blocksOnDisk = WriteKilledAfterSound(dir.File("recording.avi"), killed, 12);
  ASSERT_GT(blocksOnDisk, 1);
  movie->path = dir.File("repaired.avi");
  CAviInspector inspector;
  ASSERT_TRUE(RepairMovie(killed, movie->path, inspector)) << inspector.ErrorText();
  movie->expect.tones = {{440, 0, (blocksOnDisk - 1) * kBlockSeconds, kOwnLevel}};
  movie->expect.soundPictureSlack = kFramePeriod25 + kAc3FrameSeconds;
  movie->expect.cutLastFrameAllowed = true;
}

struct WriterRow {
  const char* name;
  void (*write)(CTempDir& dir, WrittenMovie* movie);
};

void PrintTo(const WriterRow& row, std::ostream* os) { *os << row.name; }

const WriterRow kRows[] = {
    {"RecordingFromAMovie", RecordFromAMovie},
    {"LectureStoppedLater", LectureStoppedLater},
    {"LectureStoppedAtItsLastBlock", LectureStoppedAtItsLastBlock},
    {"JoinWithoutTransitions", JoinWithoutTransitions},
    {"JoinWithTwoTransitions", JoinWithTwoTransitions},
    {"ConvertWithACut", ConvertACut},
    {"RepairOfAKilledRecording", RepairAKilledRecording},
};

class WholeMovieWritersThreads : public ::testing::TestWithParam<WriterRow> {
 protected:
  CTempDir m_dir;
  CMessageBoxRecorder m_boxes;
  CScopedEnv m_speakerFile{"SDL_DISKAUDIOFILE", m_dir.File("speakers.raw")};
};

TEST_P(WholeMovieWritersThreads, DecodesWholeInStepWithEachToneInPlace) {
  WrittenMovie movie;
  ASSERT_NO_FATAL_FAILURE(GetParam().write(m_dir, &movie));
  ExpectWholeMovie(movie.path, movie.expect);
}

INSTANTIATE_TEST_SUITE_P(Writers, WholeMovieWritersThreads, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
