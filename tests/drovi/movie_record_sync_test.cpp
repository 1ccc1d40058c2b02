// A movie recorded through the real player and the movie composer keeps its
// picture and sound together: an ffmpeg-made source of black pictures with a
// white one each second and a beep 5 ms after each, recorded from its start,
// has each beep within 20 ms of its flash in the written movie.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/drovi/movie_composer_player_rig.h"
#include "tests/support/flash_beep.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 96;
constexpr int kFps = 25;
constexpr double kSeconds = 3.25;

class MovieRecordSyncThreads : public ::testing::Test {
 protected:
  CTempDir m_dir;
  CMessageBoxRecorder m_boxes;
  CScopedEnv m_speakerFile{"SDL_DISKAUDIOFILE", m_dir.File("speakers.raw")};
};

TEST_F(MovieRecordSyncThreads, EachBeepStaysWithItsFlash) {
  // White pictures at frames 12, 37 and 62 (0.48 s, 1.48 s, 2.48 s), a
  // 1000 Hz beep of 40 ms 5 ms after each.
  MediaFixtureOptions options;
  options.seconds = kSeconds;
  options.width = kWidth;
  options.height = kHeight;
  options.fps = kFps;
  options.videoSource = "color=c=black";
  options.videoFilter = "drawbox=x=0:y=0:w=iw:h=ih:color=white:t=fill:enable=eq(mod(n\\,25)\\,12)";
  const std::string beep = "if(between(mod(t+0.52\\,1)\\,0.005\\,0.045)\\,0.4*sin(2*PI*1000*t)\\,0)";
  options.audioSource = "aevalsrc=exprs=" + beep + "|" + beep + ":sample_rate=48000:duration=" + std::to_string(kSeconds);
  std::string log;
  const std::string source = MakeMediaFixture(m_dir.Path(), MediaFixture::AviXvidAc3, options, &log);
  ASSERT_FALSE(source.empty()) << log;
  const std::string output = m_dir.File("recorded.avi");

  CPlayerRecording recording;
  ASSERT_TRUE(recording.Open(source, output));
  ASSERT_TRUE(recording.Start());
  const bool finished = recording.WaitForWriter(std::chrono::milliseconds(static_cast<int>(kSeconds * 1000) + 20000));
  recording.Finish();
  ASSERT_TRUE(finished) << recording.composer->BlocksWritten() << " blocks written";
  ASSERT_FALSE(recording.composer->HasError()) << recording.composer->ErrorText();
  EXPECT_TRUE(m_boxes.Boxes().empty());

  ASSERT_NO_FATAL_FAILURE(ExpectEachBeepWithItsFlash(output, kWidth, kHeight, kFps, 3));
}

}  // namespace
