#include "media/acm_audio_codec.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "media/pcm_block.h"
#include "platform/ac3_format.h"
#include "tests/support/audio_signal.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr std::uint32_t kChunkBytes = 12000;

}  // namespace

TEST(AcmAudioCodec, OffersTheTwoFixedFormats) {
  CAcmAudioCodec codec;
  struct Case {
    const char* name;
    WaveFormat format;
    std::uint16_t tag, channels;
    std::uint32_t rate, bytesPerSecond;
    std::uint16_t blockAlign, bits;
  };
  const Case cases[] = {
      {"pcm", codec.PcmFormat(), 1, 2, 48000, 192000, 4, 16},
      {"ac3", codec.Ac3Format(), 0x2000, 2, 48000, 48000, 1536, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.format.formatTag, c.tag) << c.name;
    EXPECT_EQ(c.format.channels, c.channels) << c.name;
    EXPECT_EQ(c.format.samplesPerSec, c.rate) << c.name;
    EXPECT_EQ(c.format.avgBytesPerSec, c.bytesPerSecond) << c.name;
    EXPECT_EQ(c.format.blockAlign, c.blockAlign) << c.name;
    EXPECT_EQ(c.format.bitsPerSample, c.bits) << c.name;
    EXPECT_EQ(c.format.extraSize, 0) << c.name;
  }
}

TEST(AcmAudioCodec, ProbeOpenConvertCloseInBothDirections) {
  const auto tone = MakeStereoTone(kPcmBlockFrames * 12, 997, 1499, 16000);
  const auto pcm = SamplesToBytes(tone);

  CAcmAudioCodec encoder;
  EXPECT_FALSE(encoder.IsAvailable());
  ASSERT_TRUE(encoder.ProbeEncoder());
  EXPECT_TRUE(encoder.IsAvailable());
  ASSERT_TRUE(encoder.OpenEncoder());
  std::vector<std::vector<std::uint8_t>> chunks;
  for (std::size_t at = 0; at < pcm.size(); at += kPcmBlockBytes) {
    std::vector<std::uint8_t> destination(CAcmAudioCodec::kDestinationBytes);
    std::uint32_t converted = 0;
    ASSERT_TRUE(encoder.Convert(pcm.data() + at, destination.data(), kPcmBlockBytes, converted));
    ASSERT_EQ(converted, kChunkBytes);
    destination.resize(converted);
    chunks.push_back(std::move(destination));
  }
  encoder.Close();
  EXPECT_FALSE(encoder.IsAvailable());
  EXPECT_FALSE(encoder.IsOpen());

  auto decoder = std::make_unique<CAcmAudioCodec>();
  ASSERT_TRUE(decoder->ProbeDecoder());
  ASSERT_TRUE(decoder->OpenDecoder());
  std::vector<std::uint8_t> decoded;
  for (const auto& chunk : chunks) {
    std::vector<std::uint8_t> block(kPcmBlockBytes);
    std::uint32_t converted = 0;
    ASSERT_TRUE(decoder->Convert(chunk.data(), block.data(), kChunkBytes, converted));
    ASSERT_EQ(converted, static_cast<std::uint32_t>(kPcmBlockBytes));
    decoded.insert(decoded.end(), block.begin(), block.end());
  }
  decoder.reset();  // deleting closes

  const auto samples = BytesToSamples(decoded);
  for (int block = 1; block < 12; ++block)
    EXPECT_GT(SnrDb(tone, samples, kAc3RoundTripDelay, block * kPcmBlockFrames, kPcmBlockFrames), 60.0) << block;
}

TEST(AcmAudioCodec, RefusedConversionsLeaveTheDestinationAlone) {
  std::vector<std::uint8_t> source(kPcmBlockBytes + 8, 1);
  std::vector<std::uint8_t> destination(CAcmAudioCodec::kDestinationBytes, 0xEE);
  const std::vector<std::uint8_t> untouched = destination;
  std::uint32_t converted = 12345;

  CAcmAudioCodec codec;
  EXPECT_FALSE(codec.Convert(source.data(), destination.data(), kPcmBlockBytes, converted)) << "nothing open";

  ASSERT_TRUE(codec.OpenEncoder());
  EXPECT_FALSE(codec.Convert(source.data(), destination.data(), kPcmBlockBytes - 2, converted)) << "half a frame";
  EXPECT_FALSE(codec.Convert(nullptr, destination.data(), kPcmBlockBytes, converted)) << "no source";
  EXPECT_FALSE(codec.Convert(source.data(), nullptr, kPcmBlockBytes, converted)) << "no destination";

  ASSERT_TRUE(codec.OpenDecoder());
  EXPECT_FALSE(codec.Convert(source.data(), destination.data(), kChunkBytes + 4, converted)) << "beyond one block";
  EXPECT_EQ(destination, untouched);
  EXPECT_EQ(converted, 12345u);
}

TEST(AcmAudioCodec, CloseEndsAStreamOpenedWithoutAProbe) {
  CAcmAudioCodec codec;
  ASSERT_TRUE(codec.OpenDecoder());
  EXPECT_FALSE(codec.IsAvailable());
  EXPECT_TRUE(codec.IsOpen());
  codec.Close();
  EXPECT_FALSE(codec.IsOpen());
  std::vector<std::uint8_t> chunk(kChunkBytes), block(kPcmBlockBytes);
  std::uint32_t converted = 0;
  EXPECT_FALSE(codec.Convert(chunk.data(), block.data(), kChunkBytes, converted));
}

TEST(AcmAudioCodec, DecodesAChunkFromTheMiddleAfterResetStream) {
  const auto pcm = SamplesToBytes(MakeStereoTone(kPcmBlockFrames * 8, 440, 660, 8000));
  CAcmAudioCodec encoder;
  ASSERT_TRUE(encoder.OpenEncoder());
  std::vector<std::uint8_t> chunk(CAcmAudioCodec::kDestinationBytes);
  std::uint32_t converted = 0;
  for (std::size_t at = 0; at < pcm.size(); at += kPcmBlockBytes)
    ASSERT_TRUE(encoder.Convert(pcm.data() + at, chunk.data(), kPcmBlockBytes, converted));  // keeps the last chunk

  CAcmAudioCodec decoder;
  ASSERT_TRUE(decoder.OpenDecoder());
  decoder.ResetStream();
  std::vector<std::uint8_t> block(kPcmBlockBytes);
  ASSERT_TRUE(decoder.Convert(chunk.data(), block.data(), converted, converted));
  EXPECT_EQ(converted, static_cast<std::uint32_t>(kPcmBlockBytes));
}

TEST(AcmAudioCodec, FfprobeReadsTheChunksAsAc3At384Kbps) {
  CTempDir dir;
  const auto pcm = SamplesToBytes(MakeStereoTone(kPcmBlockFrames * 8, 440, 660, 8000));
  CAcmAudioCodec codec;
  ASSERT_TRUE(codec.ProbeEncoder());
  ASSERT_TRUE(codec.OpenEncoder());
  std::string stream;
  for (std::size_t at = 0; at < pcm.size(); at += kPcmBlockBytes) {
    std::vector<std::uint8_t> chunk(CAcmAudioCodec::kDestinationBytes);
    std::uint32_t converted = 0;
    ASSERT_TRUE(codec.Convert(pcm.data() + at, chunk.data(), kPcmBlockBytes, converted));
    stream.append(reinterpret_cast<const char*>(chunk.data()), converted);
  }
  const std::string path = dir.File("chunks.ac3");
  WriteFileBytes(path, stream);

  const auto probe = RunCommand("ffprobe -v error -f ac3 -show_streams " + ShellQuote(path));
  ASSERT_EQ(probe.exitCode, 0) << probe.output;
  for (const char* line : {"codec_name=ac3", "sample_rate=48000", "channels=2", "bit_rate=384000"})
    EXPECT_NE(probe.output.find(line), std::string::npos) << line << "\n" << probe.output;
}
