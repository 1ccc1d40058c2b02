#include "tests/support/whole_movie_checks.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "tests/support/decoded_sound.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/probed_lengths.h"
#include "tests/support/tone_analysis.h"

namespace {

constexpr double kRate = 48000.0;
constexpr std::size_t kWindow = 2400;   // 50 ms: tones at multiples of 20 Hz sit on a bin
constexpr std::size_t kEdgeWindow = 480;  // 10 ms: tones at multiples of 100 Hz sit on a bin
constexpr std::size_t kAc3Frame = 1536;
constexpr int kQuiet = 300;             // a sample this small counts as silence
constexpr double kEdge = 0.1;           // seconds left unjudged at each end of a tone

bool CutLastFrame(const std::string& line) {
  return line.find("ac3") != std::string::npos && line.find("incomplete") != std::string::npos;
}

void ExpectTone(const std::vector<std::int16_t>& sound, const KnownTone& tone, const std::vector<KnownTone>& all) {
  for (double at = tone.from + kEdge; at + 0.05 <= tone.to - kEdge + 1e-9; at += 0.05) {
    const auto from = static_cast<std::size_t>(at * kRate);
    EXPECT_GT(ToneAmplitude(sound, 0, tone.hz, from, kWindow), 0.7 * tone.level) << tone.hz << " Hz at " << at << " s";
    for (const KnownTone& other : all) {
      if (other.hz == tone.hz) continue;
      EXPECT_LT(ToneAmplitude(sound, 0, other.hz, from, kWindow), 0.1 * tone.level)
          << other.hz << " Hz at " << at << " s";
    }
  }
}

// The tone begins and ends where it should, within the 10 ms windows
// either side of each edge (a sound shifted by an AC-3 frame fails): heard
// just inside, not heard just outside (before a start at 0 there is nothing
// to hear, and the movie's last AC-3 frame may carry its tone on).
void ExpectToneEdges(const std::vector<std::int16_t>& sound, const KnownTone& tone) {
  const auto level = [&](double at) {
    return ToneAmplitude(sound, 0, tone.hz, static_cast<std::size_t>(at * kRate), kEdgeWindow);
  };
  EXPECT_GT(level(tone.from + 0.01), 0.5 * tone.level) << tone.hz << " Hz just after its start at " << tone.from << " s";
  if (tone.from >= 0.02) {
    EXPECT_LT(level(tone.from - 0.02), 0.2 * tone.level) << tone.hz << " Hz just before its start at " << tone.from << " s";
  }
  EXPECT_GT(level(tone.to - 0.02), 0.5 * tone.level) << tone.hz << " Hz just before its end at " << tone.to << " s";
  if ((tone.to + kAc3FrameSeconds + 0.02) * kRate <= static_cast<double>(sound.size() / 2)) {
    EXPECT_LT(level(tone.to + 0.01), 0.2 * tone.level) << tone.hz << " Hz just after its end at " << tone.to << " s";
  }
}

}  // namespace

void ExpectWholeMovie(const std::string& path, const WholeMovieExpectation& expect) {
  for (const std::string& line : FfmpegDecodeComplaints(path)) {
    if (expect.cutLastFrameAllowed && CutLastFrame(line)) continue;
    ADD_FAILURE() << "ffmpeg: " << line;
  }

  const ProbedLengths lengths = ProbeStreamLengths(path);
  EXPECT_GT(lengths.pictureSeconds, 0);
  EXPECT_NEAR(lengths.soundSeconds, lengths.pictureSeconds, expect.soundPictureSlack)
      << "picture " << lengths.pictureSeconds << " s, sound " << lengths.soundSeconds << " s";

  const std::vector<std::int16_t> sound = DecodeSoundWithFfmpeg(path);
  for (const KnownTone& tone : expect.tones) {
    ASSERT_GE(sound.size() / 2, static_cast<std::size_t>((tone.to - kEdge) * kRate))
        << "the decoded sound ends at " << sound.size() / 2 / kRate << " s";
    ExpectTone(sound, tone, expect.tones);
    ExpectToneEdges(sound, tone);
  }
  for (const double seam : expect.seams) {
    const auto at = static_cast<std::size_t>(seam * kRate);
    EXPECT_LE(LongestQuietRun(sound, at - 4800, at + 4800, kQuiet), kAc3Frame) << "the seam at " << seam << " s";
  }
}
