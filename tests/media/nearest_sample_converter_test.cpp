/*
 * Checks that CNearestSampleConverter turns PCM of any rate and channel count into 16-bit stereo
 * blocks at 48000 Hz. For each output frame it takes the nearest earlier input frame.
 * ConvertNearest pushes pieces through a single converter and copies every block its callback
 * receives.
 */
#include "media/nearest_sample_converter.h"

#include <gtest/gtest.h>

#include <cstring>

#include "media/pcm_block.h"
#include "tests/support/pcm_signal.h"

namespace {

// SetFormat must succeed before Push; the result holds exactly what the callback was handed, in
// order.
std::vector<std::vector<std::uint8_t>> ConvertNearest(const WaveFormat& format,
                                                      const std::vector<std::vector<std::uint8_t>>& pieces) {
  CNearestSampleConverter converter;
  EXPECT_TRUE(converter.SetFormat(format));
  std::vector<std::vector<std::uint8_t>> blocks;
  for (const auto& piece : pieces)
    converter.Push(piece.data(), piece.size(),
                   [&](const std::uint8_t* block, std::size_t size) { blocks.emplace_back(block, block + size); });
  return blocks;
}

TEST(NearestSampleConverterTest, TakesTheNearestEarlierFrameOfTheBlock) {
  const WaveFormat format = PcmFormat(44100, 2);
  // 11025 frames at 44100 Hz make a quarter second, which is exactly one block. Each frame holds
  // its own index in both channels.
  const auto bytes = MakeIndexedFrames(11025);
  const auto blocks = ConvertNearest(format, {bytes});
  ASSERT_EQ(blocks.size(), 1u);
  ASSERT_EQ(blocks[0].size(), static_cast<std::size_t>(kPcmBlockBytes));
  const auto* out = reinterpret_cast<const std::int16_t*>(blocks[0].data());
  double position = 0.0;
  // Output frame i must hold input frame floor(i × 44100 / 48000). For example, frame 12 gives
  // 11.025, so it must hold input frame 11.
  for (int i = 0; i < kPcmBlockFrames; ++i) {
    const auto expected = static_cast<int>(position);
    ASSERT_EQ(out[2 * i], expected) << i;
    ASSERT_EQ(out[2 * i + 1], expected) << i;
    position += 44100.0 / 48000.0;
  }
}

TEST(NearestSampleConverterTest, KeepsTheSoundOfEveryRate) {
  const WaveFormat formats[] = {PcmFormat(48000, 2), PcmFormat(48000, 1), PcmFormat(44100, 2), PcmFormat(22050, 1),
                                PcmFormat(32000, 6), PcmFormat(96000, 2), PcmFormat(11024, 1, 8)};
  for (const WaveFormat& format : formats) {
    SCOPED_TRACE(format.samplesPerSec);
    // One second of a 1000 Hz tone gives four blocks. Each block is a quarter second of 250
    // cycles, so it should have 500 zero crossings, give or take 4.
    const auto bytes = MakeSinePcm(format, 1000, 1.0);
    const auto blocks = ConvertNearest(format, SplitRandomly(bytes, 5000, 3));
    ASSERT_EQ(blocks.size(), 4u);
    for (const auto& block : blocks) {
      ASSERT_EQ(block.size(), static_cast<std::size_t>(kPcmBlockBytes));
      EXPECT_NEAR(CountZeroCrossings(reinterpret_cast<const std::int16_t*>(block.data()), kPcmBlockFrames, 0), 500, 4);
    }
  }
}

}  // namespace
