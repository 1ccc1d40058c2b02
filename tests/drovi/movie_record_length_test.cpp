// A movie recorded from its start keeps its whole length: the real player
// feeds the composer, the movie holds a tone to its last moment, and the
// written movie is measured by ffprobe and decoded by ffmpeg. The movie's
// last part-block is recorded whole, and the end of the movie's stream ends
// the recording when the block the limit counts on never comes.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "tests/drovi/movie_composer_player_rig.h"
#include "tests/support/media_fixture_test.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/probed_lengths.h"
#include "tests/support/scoped_env.h"
#include "tests/support/tone_analysis.h"

namespace {

using namespace std::chrono_literals;

constexpr int kToneHz = 1000;
constexpr double kBlockSeconds = 0.25;
// The lavfi sine's peak in each channel of the fixture's stereo.
constexpr double kToneAmplitude = 32767.0 / 8.0 / 1.4142135623730951;

struct LengthCase {
  const char* name;
  double seconds;
  MediaFixture kind;
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

const LengthCase kLengthCases[] = {
    {"FourSeconds", 4.0, MediaFixture::AviXvidAc3},
    {"TenSeconds", 10.0, MediaFixture::AviXvidAc3},
    {"TenPointOneSeconds", 10.1, MediaFixture::AviXvidAc3},
};

class MovieRecordLength : public CMediaFixtureTest, public ::testing::WithParamInterface<LengthCase> {
 protected:
  CMessageBoxRecorder m_boxes;
  CScopedEnv m_speakerFile{"SDL_DISKAUDIOFILE", m_dir.File("speakers.raw")};
};

TEST_P(MovieRecordLength, ARecordingFromTheStartKeepsTheWholeMovie) {
  const LengthCase& c = GetParam();
  CWatchdog watchdog(std::chrono::seconds(static_cast<int>(c.seconds) + 90));
  MediaFixtureOptions options;
  options.seconds = c.seconds;
  options.width = 160;
  options.height = 96;
  options.sineHz = kToneHz;
  const std::string moviePath = Make(c.kind, options);
  ASSERT_FALSE(moviePath.empty());
  const std::string output = m_dir.File("recorded.avi");

  CPlayerRecording recording;
  ASSERT_TRUE(recording.Open(moviePath, output));
  const auto wholeBlocks = static_cast<std::int64_t>(std::ceil(c.seconds / kBlockSeconds - 1e-9));
  ASSERT_TRUE(recording.Start());
  const bool finished = recording.WaitForWriter(std::chrono::milliseconds(static_cast<int>(c.seconds * 1000) + 20000));
  recording.Finish();
  ASSERT_TRUE(finished) << recording.composer->BlocksWritten() << " blocks written";
  CMovieComposer& composer = *recording.composer;
  EXPECT_FALSE(composer.HasError()) << composer.ErrorText();
  EXPECT_TRUE(m_boxes.Boxes().empty());
  // Every block of the movie, the last part-block counted whole.
  EXPECT_EQ(composer.BlocksWritten(), wholeBlocks);

  // Both streams last the movie's length within one sound block.
  const ProbedLengths probed = ProbeStreamLengths(output);
  EXPECT_NEAR(probed.soundSeconds, c.seconds, kBlockSeconds) << "ffprobe's sound";
  EXPECT_NEAR(probed.pictureSeconds, c.seconds, kBlockSeconds) << "ffprobe's picture";
  const StreamCounts counts = ReadWithFfmpeg(output);
  EXPECT_NEAR(counts.decodedAudioSeconds, c.seconds, kBlockSeconds);
  EXPECT_NEAR(counts.decodedVideoFrames / 24.975, c.seconds, kBlockSeconds);

  // The movie's last moments are in the file: its tone 0.35 s to 0.25 s
  // before its end.
  const std::vector<std::int16_t> sound = DecodeSoundWithFfmpeg(output);
  const auto from = static_cast<std::size_t>((c.seconds - 0.35) * 48000.0);
  ASSERT_GE(sound.size(), (from + 4800) * 2) << "the decoded sound ends at " << sound.size() / 2 / 48000.0 << " s";
  EXPECT_NEAR(ToneAmplitude(sound, 0, kToneHz, from, 4800), kToneAmplitude, kToneAmplitude * 0.1);
}

INSTANTIATE_TEST_SUITE_P(Movies, MovieRecordLength, ::testing::ValuesIn(kLengthCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
