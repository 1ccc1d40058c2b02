/*
 * Tests CSoundSinkFilter as a media sink. CheckMediaType accepts PCM sound and fixes the format.
 * DoRenderSample cuts the delivered bytes into 250 ms blocks, each handed to the composer with a
 * running time. SetAttenuation scales the samples, and EndOfStream flushes the last part-block. A
 * CRecordingComposer keeps the blocks for checking. The tests call SetComposer, then
 * CheckMediaType, then deliver sound; sound that arrives before a format is accepted is ignored.
 */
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

// Builds a sound offer that carries a wave format record; a caller clears hasFormat and formatType
// to make an offer without one.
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
  // The cases run in order on one sink. PCM without a format record is accepted but does not fix
  // the format, so the 44.1 kHz stereo offer becomes the format, and the 48 kHz mono offer after
  // it is accepted without replacing it.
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
    // Three whole blocks of alternating 1000 and -1000, so at 48 kHz stereo the left channel holds
    // 1000 and the right -1000 throughout; block i starts at 250 ms times i.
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

// At the end of the stream the last part-block goes out completed with
// silence: the sound it holds first, then zeros; a stream that ended on a
// whole block sends nothing more. Each path of the converter: a direct copy,
// a fold, a stretch and a resample.
TEST(SoundSinkFilterTest, TheEndOfTheStreamSendsTheLastPartBlockFilledWithSilence) {
  struct Case {
    const char* name;
    WaveFormat format;
    double seconds;        // of a constant 1000 in every channel
    std::size_t blocks;    // blocks sent, the last one included
    double soundFraction;  // of the last block that holds the sound, roughly
  };
  // Worked numbers: 0.6 s at 48 kHz is two whole 250 ms blocks plus 0.1 s, which fills 0.4 of a
  // third block. 0.35 s of mono is one block plus 0.4 of the next. 0.3 s at 44.1 or 22.05 kHz is
  // one block plus 0.05 s, a fraction of 0.2.
  const Case cases[] = {
      {"48 kHz stereo, 0.1 s past two blocks", PcmFormat(48000, 2), 0.6, 3, 0.4},
      {"48 kHz stereo, two whole blocks", PcmFormat(48000, 2), 0.5, 2, 1.0},
      {"48 kHz mono", PcmFormat(48000, 1), 0.35, 2, 0.4},
      {"44.1 kHz stereo (stretched)", PcmFormat(44100, 2), 0.3, 2, 0.2},
      {"22.05 kHz mono (resampled)", PcmFormat(22050, 1), 0.3, 2, 0.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSoundSinkFilter sink;
    CRecordingComposer composer(true);
    sink.SetComposer(&composer);
    ASSERT_EQ(sink.CheckMediaType(AudioOffer(c.format)), S_OK);
    const auto frames = static_cast<std::size_t>(c.seconds * c.format.samplesPerSec);
    const std::vector<std::int16_t> samples(frames * c.format.channels, 1000);
    sink.DoRenderSample({reinterpret_cast<const std::uint8_t*>(samples.data()), samples.size() * 2, 0, 0});
    sink.EndOfStream();
    sink.EndOfStream();  // a second end sends nothing
    const auto blocks = composer.sound.Units();
    ASSERT_EQ(blocks.size(), c.blocks);
    const auto& last = blocks.back();
    ASSERT_EQ(last.size, static_cast<std::uint32_t>(kPcmBlockBytes));
    EXPECT_EQ(last.timeMs, 250u * (c.blocks - 1));
    std::vector<std::int16_t> pcm(kPcmBlockSamples);
    std::memcpy(pcm.data(), last.bytes.data(), kPcmBlockBytes);
    int loud = 0;  // left samples that hold the sound
    // Counts left samples above 500 over the block's frames. The first sample must be loud and the
    // last left sample zero, so the sound sits before the padding.
    for (std::size_t i = 0; i < pcm.size(); i += 2) loud += pcm[i] > 500;
    EXPECT_NEAR(loud / (kPcmBlockSamples / 2.0), c.soundFraction, 0.02);
    EXPECT_GT(pcm.front(), 500);
    if (c.soundFraction < 1.0) {
      EXPECT_EQ(pcm[pcm.size() - 2], 0);
    }
  }
}

TEST(SoundSinkFilterTest, SoundBeforeAnyFormatOrConsumerIsHarmless) {
  CSoundSinkFilter sink;
  std::vector<std::uint8_t> bytes(kPcmBlockBytes * 2, 1);
  EXPECT_EQ(sink.DoRenderSample({bytes.data(), bytes.size(), 0, 0}), S_OK);
  ASSERT_EQ(sink.CheckMediaType(AudioOffer(PcmFormat(48000, 2))), S_OK);
  EXPECT_EQ(sink.DoRenderSample({bytes.data(), bytes.size(), 0, 0}), S_OK);
  // Two blocks' worth delivered with no composer set still moves BlockTime to 500 ms, while the
  // same bytes sent before the format had no effect on it.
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
  // The UI side cycles the level through 0, 8 and 16 until the sound thread ends, so every sample
  // of a block must be 1000, 62 or 3.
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
