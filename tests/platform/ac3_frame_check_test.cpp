// The AC-3 frame check: its CRC-16 is FFmpeg's (the one the decoder checks
// frames with), every frame our encoder writes passes it, and a single
// flipped bit anywhere after the sync word fails it.
#include "platform/ac3_frame_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/ac3_encoder.h"
#include "platform/ac3_format.h"
#include "tests/support/audio_signal.h"

extern "C" {
#include <libavutil/crc.h>
}

namespace {

// FFmpeg's CRC-16 (0x8005, MSB first, from 0), which it keeps byte-swapped.
std::uint16_t FfmpegCrc16(const std::uint8_t* bytes, std::size_t size) {
  const auto crc = static_cast<std::uint16_t>(av_crc(av_crc_get_table(AV_CRC_16_ANSI), 0, bytes, size));
  return static_cast<std::uint16_t>((crc >> 8) | (crc << 8));
}

std::vector<std::uint8_t> EncodedFrames(int frames) {
  const std::vector<std::uint8_t> pcm =
      SamplesToBytes(MakeStereoTone(static_cast<std::size_t>(frames) * kAc3FrameSamples, 997, 1499, 16000));
  CAc3Encoder encoder;
  EXPECT_TRUE(encoder.Open());
  std::vector<std::uint8_t> stream(pcm.size() / kAc3PcmFrameBytes);
  EXPECT_TRUE(encoder.Encode(pcm, stream));
  return stream;
}

}  // namespace

TEST(Ac3FrameCheck, Crc16IsFfmpegsOverAnyLengthAndAnyBytes) {
  std::uint32_t seed = 7;
  std::vector<std::uint8_t> bytes(4000);
  for (auto& byte : bytes) {
    seed = seed * 1103515245u + 12345u;
    byte = static_cast<std::uint8_t>(seed >> 24);
  }
  // Lengths around the eight-byte steps, and whole frames of each size.
  for (const std::size_t size : {0, 1, 2, 7, 8, 9, 15, 16, 17, 126, 1534, 1670, 2302, 3838}) {
    for (const std::size_t offset : {0, 1, 5}) {
      EXPECT_EQ(Ac3Crc16(bytes.data() + offset, size), FfmpegCrc16(bytes.data() + offset, size))
          << size << " bytes from " << offset;
    }
  }
}

TEST(Ac3FrameCheck, EncodedFramesPassAndAnyFlippedBitFails) {
  const std::vector<std::uint8_t> stream = EncodedFrames(6);
  ASSERT_EQ(stream.size(), 6u * kAc3FrameBytes);
  for (std::size_t at = 0; at < stream.size(); at += kAc3FrameBytes)
    EXPECT_TRUE(Ac3FrameCrcHolds(stream.data() + at, kAc3FrameBytes)) << "frame at " << at;

  std::vector<std::uint8_t> frame(stream.begin(), stream.begin() + kAc3FrameBytes);
  for (std::size_t byte = 2; byte < frame.size(); ++byte) {
    for (int bit = 0; bit < 8; ++bit) {
      frame[byte] ^= static_cast<std::uint8_t>(1u << bit);
      EXPECT_FALSE(Ac3FrameCrcHolds(frame.data(), frame.size())) << "byte " << byte << ", bit " << bit;
      frame[byte] ^= static_cast<std::uint8_t>(1u << bit);
    }
  }
  EXPECT_FALSE(Ac3FrameCrcHolds(frame.data(), 2));
}
