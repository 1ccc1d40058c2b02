#include "media/sound_sink_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "media/pcm_block.h"
#include "tests/support/pcm_signal.h"
#include "tests/support/recording_consumers.h"

namespace {

MediaType AudioOffer(const WaveFormat& wave, SubType subtype = SubType::PCM) {
  MediaType type;
  type.major = MajorType::Audio;
  type.subtype = subtype;
  type.formatType = FormatType::WaveFormatEx;
  type.hasFormat = true;
  type.wave = wave;
  return type;
}

TEST(SoundSinkFilterTest, AcceptsPcmSoundOnlyAndKeepsTheFirstFormat) {
  struct Case {
    const char* name;
    MediaType type;
    HRESULT answer;
  };
  MediaType video;
  video.major = MajorType::Video;
  video.subtype = SubType::RGB24;
  MediaType noFormat = AudioOffer(PcmFormat(22050, 1));
  noFormat.hasFormat = false;
  noFormat.formatType = FormatType::None;
  const Case cases[] = {
      {"video", video, E_FAIL},
      {"sound that is not PCM", AudioOffer(PcmFormat(44100, 2), SubType::Unknown), E_FAIL},
      {"PCM without a format record", noFormat, S_OK},
      {"PCM 44.1 kHz", AudioOffer(PcmFormat(44100, 2)), S_OK},
      {"a later PCM format", AudioOffer(PcmFormat(48000, 1)), S_OK},
  };
  CSoundSinkFilter sink;
  for (const Case& c : cases) EXPECT_EQ(sink.CheckMediaType(c.type), c.answer) << c.name;
  ASSERT_TRUE(sink.HasFormat());
  EXPECT_EQ(sink.Format().samplesPerSec, 44100u);
  EXPECT_EQ(sink.Format().channels, 2);
}

TEST(SoundSinkFilterTest, BlocksCarryTheirOwnTimesAndTheAttenuation) {
  struct Case {
    int attenuation;
    std::int16_t expected;  // for a source sample of 1000 (and -expected for -1000)
  } cases[] = {{0, 1000}, {8, 62}, {16, 3}, {40, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attenuation);
    CSoundSinkFilter sink;
    CRecordingComposer composer(true);
    sink.SetComposer(&composer);
    ASSERT_EQ(sink.CheckMediaType(AudioOffer(PcmFormat(48000, 2))), S_OK);
    sink.SetAttenuation(c.attenuation);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(kPcmBlockSamples) * 3);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = (i % 2 == 0) ? 1000 : -1000;
    MediaSample sample{reinterpret_cast<const std::uint8_t*>(samples.data()), samples.size() * 2, 0, 0};
    sink.DoRenderSample(sample);
    const auto blocks = composer.sound.Units();
    ASSERT_EQ(blocks.size(), 3u);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      EXPECT_EQ(blocks[i].timeMs, 250u * i);
      ASSERT_EQ(blocks[i].size, static_cast<std::uint32_t>(kPcmBlockBytes));
      std::int16_t left, right;
      std::memcpy(&left, blocks[i].bytes.data(), 2);
      std::memcpy(&right, blocks[i].bytes.data() + 2, 2);
      EXPECT_EQ(left, c.expected);
      EXPECT_EQ(right, -c.expected);
    }
  }
}

TEST(SoundSinkFilterTest, SoundBeforeAnyFormatOrConsumerIsHarmless) {
  CSoundSinkFilter sink;
  std::vector<std::uint8_t> bytes(kPcmBlockBytes * 2, 1);
  EXPECT_EQ(sink.DoRenderSample({bytes.data(), bytes.size(), 0, 0}), S_OK);
  ASSERT_EQ(sink.CheckMediaType(AudioOffer(PcmFormat(48000, 2))), S_OK);
  EXPECT_EQ(sink.DoRenderSample({bytes.data(), bytes.size(), 0, 0}), S_OK);
  EXPECT_EQ(sink.BlockTime(), 500u);
}

// The movie player changes the level on the UI thread while the graph's
// sound thread delivers: each block is attenuated by one level throughout,
// and the block times run on without a gap.
TEST(SoundSinkFilterThreads, LevelChangesDuringDeliveryApplyToWholeBlocks) {
  constexpr int kBlocks = 120;
  CSoundSinkFilter sink;
  CRecordingComposer composer(true);
  sink.SetComposer(&composer);
  ASSERT_EQ(sink.CheckMediaType(AudioOffer(PcmFormat(48000, 2))), S_OK);
  const std::vector<std::int16_t> block(kPcmBlockSamples, 1000);
  std::atomic<bool> done{false};
  std::thread sound([&] {
    for (int i = 0; i < kBlocks; ++i)
      sink.DoRenderSample({reinterpret_cast<const std::uint8_t*>(block.data()), kPcmBlockBytes, 0, 0});
    done = true;
  });
  for (int level = 0; !done; level = (level + 8) % 24) sink.SetAttenuation(level);
  sound.join();

  const auto blocks = composer.sound.Units();
  ASSERT_EQ(blocks.size(), static_cast<std::size_t>(kBlocks));
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_EQ(blocks[i].timeMs, 250u * i);
    std::vector<std::int16_t> samples(kPcmBlockSamples);
    ASSERT_EQ(blocks[i].bytes.size(), samples.size() * 2);
    std::memcpy(samples.data(), blocks[i].bytes.data(), blocks[i].bytes.size());
    const std::int16_t first = samples.front();
    EXPECT_TRUE(first == 1000 || first == 62 || first == 3) << "block " << i << ": " << first;
    EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [&](std::int16_t s) { return s == first; }))
        << "block " << i << " mixes levels";
  }
}

}  // namespace
