// A playing movie recorded to its limit whatever the sound offset (the ends
// of its range and between) and however many more frames the movie delivers
// than its declared rate: the real player feeds the composer, the movie's
// picture shows its own time as a bar moving 10 pixels a second, and the
// written movie is read back by ffprobe and ffmpeg. These recordings run in
// real time, each with a movie only as long as its row needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "tests/drovi/movie_composer_player_rig.h"
#include "tests/support/media_fixture_test.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/scoped_env.h"
#include "tests/support/tone_analysis.h"

namespace {

using namespace std::chrono_literals;

constexpr int kWidth = 320;
constexpr int kHeight = 96;
constexpr double kBarPixelsPerSecond = 10.0;
constexpr int kBarWidth = 4;
constexpr int kToneHz = 1000;
// The lavfi sine's peak (an eighth of full scale) in each channel of the
// fixture's stereo, which spreads the mono tone 3 dB down.
constexpr double kToneAmplitude = 32767.0 / 8.0 / std::numbers::sqrt2;

struct PacingCase {
  const char* name;
  int offsetBlocks;       // the page's pending block offset
  int movieFps;           // frames the movie delivers a second
  std::uint32_t declaredPeriodUs;  // the frame period the composer is given
  int limitBlocks;        // sound blocks the recording writes
};

void PrintTo(const PacingCase& c, std::ostream* os) { *os << c.name; }

const PacingCase kPacingCases[] = {
    {"OffsetMinus100", -100, 25, 40000, 8},
    {"OffsetMinus60", -60, 25, 40000, 8},
    {"OffsetZero", 0, 25, 40000, 8},
    {"OffsetPlus100", 100, 25, 40000, 8},
    // Past the 43 blocks after which the surplus frames used to fill the queues.
    {"FiftyFramesASecondDeclaredAtTwentyFive", 0, 50, 40000, 48},
};

// The sound a row needs: the blocks it records and those the offset drops,
// and three more for the sink's last block and the last frames.
double MovieSeconds(const PacingCase& c) {
  return (c.limitBlocks + std::max(0, -c.offsetBlocks) + 3) * 0.25;
}

// Where the bar of a decoded grey picture stands: the mean column of its
// bright pixels along the middle row; -1 without any.
double BarPosition(const std::vector<std::uint8_t>& grey) {
  const std::uint8_t* row = grey.data() + static_cast<std::size_t>(kHeight / 2) * kWidth;
  double sum = 0.0;
  int count = 0;
  for (int x = 0; x < kWidth; ++x) {
    if (row[x] > 128) {
      sum += x;
      ++count;
    }
  }
  return count == 0 ? -1.0 : sum / count;
}

class MovieComposerPacingEndToEnd : public CMediaFixtureTest, public ::testing::WithParamInterface<PacingCase> {
 protected:
  CMessageBoxRecorder m_boxes;
  CScopedEnv m_speakerFile{"SDL_DISKAUDIOFILE", m_dir.File("speakers.raw")};
};

TEST_P(MovieComposerPacingEndToEnd, RecordsToItsLimitWithBothStreamsInStep) {
  const PacingCase& c = GetParam();
  const double seconds = MovieSeconds(c);
  CWatchdog watchdog(std::chrono::seconds(static_cast<int>(seconds) + 90));
  MediaFixtureOptions options;
  options.seconds = seconds;
  options.width = kWidth;
  options.height = kHeight;
  options.fps = c.movieFps;
  options.sineHz = kToneHz;
  options.videoSource = "color=c=black";
  // A bar of kBarWidth columns at x = 10 t: each picture shows its own time.
  options.videoFilter = "format=yuv420p,geq=lum='if(between(X-T*10\\,0\\," + std::to_string(kBarWidth - 1) +
                        ")\\,235\\,16)':cb=128:cr=128";
  const std::string moviePath = Make(MediaFixture::AviXvidAc3, options);
  ASSERT_FALSE(moviePath.empty());
  const std::string output = m_dir.File("recorded.avi");

  CPlayerRecording recording;
  ASSERT_TRUE(recording.Open(moviePath, output));
  recording.composer->SetFrameRate(c.declaredPeriodUs);
  recording.composer->SetDuration(c.limitBlocks * 250);
  recording.composer->SetPendingBlockOffset(c.offsetBlocks);
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(recording.Start());
  const bool finished = recording.WaitForWriter(std::chrono::milliseconds(static_cast<int>(seconds * 1000) + 20000));
  recording.Finish();
  ASSERT_TRUE(finished) << recording.composer->BlocksWritten() << " blocks written, "
                        << recording.composer->SoundBlocksMixed() << " mixed; frames "
                        << recording.composer->FramesQueued() << " queued, "
                        << recording.composer->FramesDropped() << " dropped, "
                        << recording.composer->FramesWritten() << " written";
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  RecordProperty("recording_seconds", std::to_string(elapsed));

  CMovieComposer& composer = *recording.composer;
  EXPECT_FALSE(composer.HasError()) << composer.ErrorText();
  EXPECT_EQ(recording.events.writerFinished, 1);
  // At 25 frames a second every four blocks hold 6, 6, 6 and 7 frames.
  const int frames = c.limitBlocks * 25 / 4;
  EXPECT_EQ(composer.BlocksWritten(), c.limitBlocks);
  EXPECT_EQ(composer.FramesWritten(), frames);
  if (c.movieFps * c.declaredPeriodUs > 1000000) {
    // The surplus is left out, counted: about every other frame here.
    EXPECT_GE(composer.FramesDropped(), static_cast<std::int64_t>(frames * 0.8)) << composer.FramesDropped();
  } else {
    EXPECT_EQ(composer.FramesDropped(), 0);
  }
  EXPECT_TRUE(m_boxes.Boxes().empty());

  const AviChunkList file = ReadAviChunkList(ReadFileBytes(output));
  EXPECT_TRUE(file.complete);
  EXPECT_EQ(file.microSecPerFrame, c.declaredPeriodUs);
  const std::string pattern = file.Pattern();
  EXPECT_EQ(std::count(pattern.begin(), pattern.end(), 'a'), c.limitBlocks);
  EXPECT_EQ(std::count(pattern.begin(), pattern.end(), 'v'), frames);

  const StreamCounts counts = ReadWithFfmpeg(output);
  EXPECT_EQ(counts.video, "mpeg4");
  EXPECT_EQ(counts.audio, "ac3");
  EXPECT_EQ(counts.videoPackets, frames);
  EXPECT_NEAR(counts.decodedAudioSeconds, c.limitBlocks * 0.25, 0.1);

  // The picture keeps the movie's time: recorded frame j shows the movie at
  // j × 40 ms, the bar at 0.4 j pixels (its middle 1.5 further).
  const std::vector<std::vector<std::uint8_t>> pictures = DecodePicturesWithFfmpeg(output, "gray", kWidth, kHeight);
  ASSERT_EQ(static_cast<int>(pictures.size()), frames);
  for (int j = 0; j < frames; j += 10) {
    const double expected = j * 0.04 * kBarPixelsPerSecond + (kBarWidth - 1) / 2.0;
    EXPECT_NEAR(BarPosition(pictures[static_cast<std::size_t>(j)]), expected, 2.0) << "frame " << j;
  }

  // The sound: the movie's tone, or the silence a positive offset puts first.
  const std::vector<std::int16_t> sound = DecodeSoundWithFfmpeg(output);
  const double expectedTone = c.offsetBlocks > 0 ? 0.0 : kToneAmplitude;
  for (int block = 1; block < c.limitBlocks; block += 3) {
    const std::size_t from = static_cast<std::size_t>(block) * 12000 + 3600;
    EXPECT_NEAR(ToneAmplitude(sound, 0, kToneHz, from, 4800), expectedTone, kToneAmplitude * 0.1) << "block " << block;
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, MovieComposerPacingEndToEnd, ::testing::ValuesIn(kPacingCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
