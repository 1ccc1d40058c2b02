// Telling a clip's aligned AC-3 stream (today's writers) from a primed one
// (files written before them) by its first frame, and the judgement a
// prepared clip keeps for reading its sound.
#include "drovi/editing/clip_sound_start.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ac3_encoder.h"
#include "platform/ac3_format.h"
#include "tests/drovi/editing/join_test_movies.h"
#include "tests/support/audio_signal.h"
#include "tests/support/temp_dir.h"

namespace {

struct StartCase {
  const char* name;
  CAc3Encoder::EStart encoder;
  size_t silentFrames;  // digital silence ahead of a 500 Hz tone
  EClipSoundStart expected;
};

// The stream an encoder of that start makes of half a second of sound.
std::vector<uint8_t> EncodedStream(const StartCase& c) {
  std::vector<int16_t> samples = MakeStereoTone(24000, 500, 500, 8000);
  std::fill(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(2 * c.silentFrames), int16_t{0});
  const std::vector<uint8_t> pcm = SamplesToBytes(samples);
  CAc3Encoder encoder;
  EXPECT_TRUE(encoder.Open(c.encoder));
  EXPECT_TRUE(encoder.Feed(pcm));
  EXPECT_TRUE(encoder.Finish());
  std::vector<uint8_t> stream(encoder.ReadyBytes());
  EXPECT_TRUE(encoder.Take(stream));
  return stream;
}

class ClipSoundStartCase : public ::testing::TestWithParam<StartCase> {};

TEST_P(ClipSoundStartCase, TheFirstFrameTellsHowTheStreamStarts) {
  const std::vector<uint8_t> stream = EncodedStream(GetParam());
  ASSERT_GE(stream.size(), static_cast<size_t>(kAc3FrameBytes));
  EXPECT_EQ(ClipSoundStartOf(std::span(stream).first(kAc3FrameBytes)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, ClipSoundStartCase,
    ::testing::Values(StartCase{"AlignedSoundFromTheFirstSample", CAc3Encoder::EStart::kAligned, 0, EClipSoundStart::kAligned},
                      StartCase{"AlignedSoundAfter1700SilentSamples", CAc3Encoder::EStart::kAligned, 1700,
                                EClipSoundStart::kAligned},
                      // Silence over the first frame's whole reach (its
                      // samples and the transform overlap after them): read
                      // as primed, so the sound sits 1792 samples early and
                      // only silence is dropped.
                      StartCase{"AlignedSoundAfter1792SilentSamples", CAc3Encoder::EStart::kAligned, 1792,
                                EClipSoundStart::kPrimed},
                      StartCase{"PrimedSoundFromTheFirstSample", CAc3Encoder::EStart::kPrimed, 0, EClipSoundStart::kPrimed}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

TEST(ClipSoundStart, AShortOrBrokenFirstFrameCountsAsAligned) {
  const std::vector<uint8_t> stream = EncodedStream({"", CAc3Encoder::EStart::kPrimed, 0, EClipSoundStart::kPrimed});
  EXPECT_EQ(ClipSoundStartOf(std::span(stream).first(kAc3FrameBytes - 1)), EClipSoundStart::kAligned);
  std::vector<uint8_t> broken(stream.begin(), stream.begin() + kAc3FrameBytes);
  for (size_t i = 8; i < broken.size(); i += 5) broken[i] ^= 0x5A;
  EXPECT_EQ(ClipSoundStartOf(broken), EClipSoundStart::kAligned);
}

TEST(ClipSoundStart, APreparedClipKeepsHowItsStreamStarts) {
  CTempDir dir;
  for (const bool primed : {false, true}) {
    OwnMovie movie;
    movie.soundChunks = 4;
    movie.toneHz = 500;
    movie.primed = primed;
    const std::string path = dir.File(primed ? "primed.avi" : "aligned.avi");
    ASSERT_TRUE(WriteOwnMovie(path, movie));
    const std::unique_ptr<CSourceClip> clip = OpenClip(path);
    ASSERT_TRUE(clip->PrepareRead());
    ASSERT_TRUE(clip->SoundSource());
    EXPECT_EQ(clip->SoundSource()->start, primed ? EClipSoundStart::kPrimed : EClipSoundStart::kAligned) << path;
  }
}

// A clip of today's writer whose recording opens in digital silence (a movie
// with a silent start) keeps its sound in step: its last chunk, longer than
// a block, shows it aligned.
TEST(ClipSoundStart, ASilentStartOfAClosedAlignedClipStaysAligned) {
  CTempDir dir;
  OwnMovie movie;
  movie.soundChunks = 5;
  movie.amplitude = 0;
  const std::string path = dir.File("silent.avi");
  ASSERT_TRUE(WriteOwnMovie(path, movie));
  const std::unique_ptr<CSourceClip> clip = OpenClip(path);
  ASSERT_TRUE(clip->PrepareRead());
  ASSERT_TRUE(clip->SoundSource());
  ASSERT_GT(clip->SoundSource()->chunks.back().size, 12000u);
  EXPECT_EQ(clip->SoundSource()->start, EClipSoundStart::kAligned);
}

}  // namespace
