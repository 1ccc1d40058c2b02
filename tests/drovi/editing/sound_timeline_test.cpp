// The output sound line: a clip's sound read in its recorded time from any
// sample, and runs encoded apart that decode to what one encoder makes.
#include "drovi/editing/sound_timeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/ac3_decoder.h"
#include "platform/ac3_encoder.h"
#include "platform/ac3_format.h"
#include "tests/drovi/editing/join_test_movies.h"
#include "tests/support/temp_dir.h"

namespace {

class SoundTimelineTest : public ::testing::Test {
 protected:
  // A 20-block clip whose tone changes at block 17, on a timeline after
  // 1.1 blocks of silence.
  void SetUp() override {
    const std::string path = m_dir.File("clip.avi");
    ASSERT_TRUE(WriteOwnMovie(path, ToneChangingMovie(20, 17)));
    m_clip = OpenClip(path);
    ASSERT_TRUE(m_clip->PrepareRead());
    m_timeline.AddSilence(13200);
    m_timeline.AddClip(m_clip->SoundSource(), 0, 20 * 12000);
  }

  CTempDir m_dir;
  std::unique_ptr<CSourceClip> m_clip;
  CSoundTimeline m_timeline;
};

TEST_F(SoundTimelineTest, ReadingFromAnySampleGivesTheSameSound) {
  std::vector<int16_t> whole(static_cast<size_t>(m_timeline.Samples()) * 2);
  std::string failure;
  ASSERT_TRUE(ReadSoundTimeline(m_timeline, 0, whole, failure)) << failure;
  // The clip's tone sits where it was recorded, after the silence.
  EXPECT_EQ(whole[2 * 13199], 0);
  for (const int64_t from : {int64_t{13200 + 5000}, int64_t{13200 + 12000 * 7 + 77}, int64_t{13200 + 12000 * 15}}) {
    std::vector<int16_t> part(24000);
    ASSERT_TRUE(ReadSoundTimeline(m_timeline, from, part, failure)) << failure;
    int64_t differences = 0;
    for (size_t i = 0; i < part.size(); ++i) differences += std::abs(part[i] - whole[static_cast<size_t>(from) * 2 + i]);
    EXPECT_LT(differences / static_cast<int64_t>(part.size()), 2) << "from " << from;
  }
}

TEST_F(SoundTimelineTest, RunsEncodedApartSoundAsOneEncoderMakesIt) {
  std::vector<int16_t> pcm(static_cast<size_t>(m_timeline.Samples()) * 2);
  std::string failure;
  ASSERT_TRUE(ReadSoundTimeline(m_timeline, 0, pcm, failure)) << failure;
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(pcm.data()), pcm.size() * sizeof(int16_t));
  CAc3Encoder encoder;
  ASSERT_TRUE(encoder.Open(CAc3Encoder::EStart::kAligned));
  ASSERT_TRUE(encoder.Feed(bytes));
  ASSERT_TRUE(encoder.Finish());
  std::vector<uint8_t> continuous(encoder.ReadyBytes());
  ASSERT_TRUE(encoder.Take(continuous));
  std::vector<uint8_t> runs;
  for (int64_t run = 0; run * kSoundRunSamples < m_timeline.Samples(); ++run) {
    const EncodedSoundRun encoded = EncodeSoundRun(m_timeline, run);
    ASSERT_TRUE(encoded.failure.empty()) << encoded.failure;
    runs.insert(runs.end(), encoded.bytes.begin(), encoded.bytes.end());
  }
  ASSERT_EQ(runs.size(), continuous.size());
  // Decoded, the two streams are the same sound, the tone's change inside
  // the second run in its place.
  std::vector<uint8_t> fromRuns(runs.size() * kAc3PcmFrameBytes);
  std::vector<uint8_t> fromOne(continuous.size() * kAc3PcmFrameBytes);
  CAc3Decoder decoder;
  ASSERT_TRUE(decoder.Open());
  ASSERT_TRUE(decoder.Decode(runs, fromRuns));
  EXPECT_EQ(decoder.DamagedFrames(), 0);
  ASSERT_TRUE(decoder.Open());
  ASSERT_TRUE(decoder.Decode(continuous, fromOne));
  const std::vector<int16_t> a = BytesToSamples(fromRuns);
  const std::vector<int16_t> b = BytesToSamples(fromOne);
  double signal = 0;
  double noise = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    signal += static_cast<double>(b[i]) * b[i];
    noise += static_cast<double>(a[i] - b[i]) * (a[i] - b[i]);
  }
  EXPECT_GT(10 * std::log10(signal / std::max(noise, 1.0)), 40.0);
}

}  // namespace
