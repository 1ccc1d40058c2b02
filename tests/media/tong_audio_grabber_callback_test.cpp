/*
 * Checks that Reset on CTongAudioGrabberCallback drops a half-collected block. With 48 kHz stereo
 * passing through unchanged, a half block of 1s, a Reset, then two halves of 2s must give the
 * writer exactly one block, all 2s.
 */
#include "media/tong_audio_grabber_callback.h"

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

TEST(TongAudioGrabberCallbackTest, ResetDropsWhatWasCollected) {
  CTongAudioGrabberCallback callback;
  CBlockList writer;
  callback.SetWriter(&writer);
  ASSERT_TRUE(callback.SetFormat(PcmFormat(48000, 2)));
  const std::vector<std::uint8_t> half(kPcmBlockBytes / 2, 1);
  const std::vector<std::uint8_t> other(kPcmBlockBytes / 2, 2);
  callback.BufferCB(0.0, half.data(), half.size());
  callback.Reset();
  callback.BufferCB(0.1, other.data(), other.size());
  // One half block after the Reset is not yet a whole block, so nothing has been written.
  EXPECT_TRUE(writer.blocks.empty());
  callback.BufferCB(0.2, other.data(), other.size());
  ASSERT_EQ(writer.blocks.size(), 1u);
  EXPECT_EQ(writer.blocks[0], std::vector<std::uint8_t>(kPcmBlockBytes, 2));
}

}  // namespace
