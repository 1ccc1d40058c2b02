// The AC-3 frame check: its CRC-16 is FFmpeg's (the one the decoder checks
// frames with), the frame check (folded where the processor can) agrees with
// that CRC over frames of any length, every frame our encoder writes passes
// it, and a single flipped bit anywhere after the sync word fails it.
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

std::vector<std::uint8_t> RandomBytes(std::size_t size, std::uint32_t seed) {
  std::vector<std::uint8_t> bytes(size);
  for (auto& byte : bytes) {
    seed = seed * 1103515245u + 12345u;
    byte = static_cast<std::uint8_t>(seed >> 24);
  }
  return bytes;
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
  const std::vector<std::uint8_t> bytes = RandomBytes(4000, 7);
  // Lengths around the eight-byte steps, and whole frames of each size.
  for (const std::size_t size : {0, 1, 2, 7, 8, 9, 15, 16, 17, 126, 1534, 1670, 2302, 3838}) {
    for (const std::size_t offset : {0, 1, 5}) {
      EXPECT_EQ(Ac3Crc16(bytes.data() + offset, size), FfmpegCrc16(bytes.data() + offset, size))
          << size << " bytes from " << offset;
    }
  }
}

// Frames of random bytes ending in the check word that makes their CRC 0
// pass, whatever their length (around every sixteen-byte step); with one byte
// changed they fail.
TEST(Ac3FrameCheck, FramesWithTheirCheckWordPassAtAnyLength) {
  std::vector<std::size_t> sizes;
  for (std::size_t size = 4; size <= 70; ++size) sizes.push_back(size);
  for (const std::size_t size : {128, 1536, 1670, 1672, 2304, 3840}) sizes.push_back(size);
  for (const std::size_t size : sizes) {
    SCOPED_TRACE(size);
    std::vector<std::uint8_t> frame = RandomBytes(size, static_cast<std::uint32_t>(size));
    frame[0] = 0x0B;
    frame[1] = 0x77;
    const std::uint16_t crc = Ac3Crc16(frame.data() + 2, size - 4);
    frame[size - 2] = static_cast<std::uint8_t>(crc >> 8);
    frame[size - 1] = static_cast<std::uint8_t>(crc);
    ASSERT_EQ(Ac3Crc16(frame.data() + 2, size - 2), 0);
    EXPECT_TRUE(Ac3FrameCrcHolds(frame.data(), size));
    for (const std::size_t at : {std::size_t{2}, size / 2, size - 1}) {
      frame[at] ^= 0x24;
      EXPECT_FALSE(Ac3FrameCrcHolds(frame.data(), size)) << "byte " << at;
      frame[at] ^= 0x24;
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
