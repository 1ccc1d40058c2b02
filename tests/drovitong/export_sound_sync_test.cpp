// DroviTong's exports through the installed XviD and AC-3, judged by what
// ffmpeg decodes: a finished and a stopped export start their sound on the
// first sample (a click at sample 0 is heard within the codec's 256-frame
// overlap), keep their last block's sound and end on a whole AC-3 frame; and
// a movie of flashes and beeps, placed on the timeline, keeps each beep
// within 20 ms of its flash at the start and a minute in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drovitong/document/tong_project.h"
#include "drovitong/timeline/audio_object.h"
#include "drovitong/timeline/video_object.h"
#include "tests/drovitong/tong_export_run.h"
#include "tests/media/avi_examiner_fixtures.h"
#include "tests/media/flash_beep_movie.h"
#include "tests/support/audio_signal.h"
#include "tests/support/flash_beep.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/sound_edges.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tone_analysis.h"

namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 64;
constexpr double kToneHz = 1000.0;

class ExportSoundThreads : public ::testing::Test {
 protected:
  static void SetUpProject(CTongProject& project, int quarterSeconds, bool thirty = false) {
    TongProjectSettings settings;
    settings.length = quarterSeconds;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.thirty = thirty ? 1 : 0;
    project.SetUp(settings);
  }
  // Runs the export to its end, or stops it once stopAfterBlocks were written.
  bool Export(CTongProject& project, int stopAfterBlocks = 0) {
    return RunTongExport(project, m_output, m_boxes, stopAfterBlocks, &m_exportedBlocks);
  }

  CTempDir m_dir;
  std::string m_output = m_dir.File("export.avi");
  CMessageBoxRecorder m_boxes;
  int m_exportedBlocks = 0;
};

}  // namespace

TEST_F(ExportSoundThreads, FinishedAndStoppedExportsHearTheFirstAndLastSamples) {
  struct Case {
    const char* what;
    int quarterSeconds;
    int stopAfterBlocks;  // 0: to the end
  };
  const Case cases[] = {{"finished export", 10, 0}, {"stopped export", 4 * 120, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A QVO (raw blocks) of a click and a tone over the whole document, from slot 1.
    const std::string qvo = m_dir.File("tone.qvo");
    const std::vector<std::int16_t> sound = ClickThenTone(static_cast<std::size_t>(c.quarterSeconds) * 12000, kToneHz);
    const std::vector<std::uint8_t> bytes = SamplesToBytes(sound);
    WriteFileBytes(qvo, std::string(bytes.begin(), bytes.end()));
    CTongProject project;
    SetUpProject(project, c.quarterSeconds);
    auto audio = std::make_unique<CAudioObject>();
    ASSERT_TRUE(audio->Open(qvo));
    ASSERT_NE(project.AddAudio(std::move(audio), c.quarterSeconds), nullptr);
    ASSERT_TRUE(Export(project, c.stopAfterBlocks));
    if (c.stopAfterBlocks > 0) {
      ASSERT_LT(m_exportedBlocks, c.quarterSeconds);
    }

    int exitCode = -1;
    EXPECT_EQ(AllDecodeComplaints(m_output, &exitCode), std::vector<std::string>{});
    EXPECT_EQ(exitCode, 0);
    const std::vector<std::int16_t> decoded = DecodeSoundWithFfmpeg(m_output);
    const std::size_t frames = static_cast<std::size_t>(m_exportedBlocks) * 12000;
    ASSERT_GE(decoded.size() / 2, frames);
    EXPECT_LE(FirstFrameAtLeast(decoded, 8000), 256u);
    EXPECT_GT(ToneAmplitude(decoded, 0, kToneHz, frames - 480, 480), 10000.0);
    EXPECT_GT(ToneAmplitude(decoded, 1, kToneHz, frames - 96, 96), 8000.0);
  }
}

TEST_F(ExportSoundThreads, AMoviesBeepsStayWithTheirFlashesForAMinute) {
  struct Case {
    const char* what;
    int fps;
    int startQuarter;  // where the movie is placed
  };
  // A quarter second in, the movie's first slot comes 10 ms (25 fps) or
  // 17 ms (30 fps) before the block boundary.
  const Case cases[] = {{"25 fps, one second in", 25, 4}, {"25 fps, a quarter in", 25, 1}, {"30 fps, a quarter in", 30, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Flashes 1 s and 61 s into a 63 s movie; the document lasts 64 s.
    const std::string movie = m_dir.File("flashes.avi");
    ASSERT_NO_FATAL_FAILURE(WriteFlashAndBeepMovie(movie, c.fps, 4 * 63, {c.fps, 61 * c.fps}, kWidth, kHeight));
    auto video = std::make_unique<CVideoObject>();
    ASSERT_TRUE(video->Open(movie));
    CTongProject project;
    SetUpProject(project, 4 * 64, c.fps == 30);
    ASSERT_NE(project.AddMovie(std::move(video), c.startQuarter), nullptr);
    ASSERT_TRUE(Export(project));

    ASSERT_NO_FATAL_FAILURE(ExpectEachBeepWithItsFlash(m_output, kWidth, kHeight, c.fps, 2));
  }
}
