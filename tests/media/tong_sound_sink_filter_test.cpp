/*
 * Tests CTongSoundSinkFilter. It refuses video, accepts PCM, and writes 250 ms blocks of 44.1 kHz
 * sound to the IPcmBlockWriter set through SetWriter.
 */
#include "media/tong_sound_sink_filter.h"

#include <gtest/gtest.h>

#include <vector>

#include "media/pcm_block.h"
#include "tests/support/pcm_signal.h"

namespace {

class CBlockList : public IPcmBlockWriter {
 public:
  void WriteBlock(const std::uint8_t* block, std::uint32_t size) override { blocks.emplace_back(block, block + size); }
  std::vector<std::vector<std::uint8_t>> blocks;
};

MediaType PcmOffer(const WaveFormat& wave) {
  MediaType type;
  type.major = MajorType::Audio;
  type.subtype = SubType::PCM;
  type.formatType = FormatType::WaveFormatEx;
  type.hasFormat = true;
  type.wave = wave;
  return type;
}

TEST(TongSoundSinkFilterTest, WritesNearestSampleBlocksOfPcmSoundOnly) {
  CTongSoundSinkFilter sink;
  CBlockList writer;
  sink.SetWriter(&writer);
  MediaType video;
  video.major = MajorType::Video;
  video.subtype = SubType::RGB24;
  EXPECT_EQ(sink.CheckMediaType(video), E_FAIL);
  ASSERT_EQ(sink.CheckMediaType(PcmOffer(PcmFormat(44100, 2))), S_OK);
  // Each frame holds its own index, and 11025 times two frames at 44.1 kHz is two 250 ms blocks.
  const auto bytes = MakeIndexedFrames(11025 * 2);
  sink.DoRenderSample({bytes.data(), bytes.size(), 0, 0});
  ASSERT_EQ(writer.blocks.size(), 2u);
  const auto* second = reinterpret_cast<const std::int16_t*>(writer.blocks[1].data());
  EXPECT_EQ(second[0], 11025);                                  // the block's first frame
  // Output frame 100 maps to source position 100 × 44100 / 48000, which is 91.875. It is expected
  // as 91 past the block start, so the sample is 11116.
  EXPECT_EQ(second[2 * 100], 11025 + static_cast<int>(100 * 44100.0 / 48000.0));
}

}  // namespace
