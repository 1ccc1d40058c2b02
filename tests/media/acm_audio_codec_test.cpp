/*
 * Exercises `CAcmAudioCodec`, which converts between 48 kHz stereo 16-bit PCM blocks and AC-3
 * chunks in either direction. A codec is probed or opened for one direction, `Convert` is fed one
 * whole unit at a time, and `Close` or destruction ends the stream. Encoding one PCM block yields
 * a 12000-byte chunk, and decoding that chunk yields one block again. `ResetStream` restarts the
 * open stream, for instance after a seek. If that restart fails, `StreamFailed` stays set and
 * conversions are refused until an encoder or decoder is opened again. FFmpeg's allocation limit
 * is used to force that failure.
 */
#include "media/acm_audio_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/mem.h>
}

#include "media/pcm_block.h"
#include "platform/ac3_format.h"
#include "tests/support/audio_signal.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

// At the AC-3 format's 48000 bytes a second, 12000 bytes is a quarter second. That is not a whole
// number of 1536-byte frames (12000 / 1536 ≈ 7.8), so chunk edges fall inside AC-3 frames.
constexpr std::uint32_t kChunkBytes = 12000;

// Only whole PCM blocks are encoded; a partial block at the end is dropped. EXPECT rather than
// ASSERT lets the helper still return whatever was encoded.
std::vector<std::vector<std::uint8_t>> EncodeChunks(const std::vector<std::int16_t>& tone) {
  const auto pcm = SamplesToBytes(tone);
  CAcmAudioCodec encoder;
  EXPECT_TRUE(encoder.OpenEncoder());
  std::vector<std::vector<std::uint8_t>> chunks;
  for (std::size_t at = 0; at + kPcmBlockBytes <= pcm.size(); at += kPcmBlockBytes) {
    std::vector<std::uint8_t> chunk(CAcmAudioCodec::kDestinationBytes);
    std::uint32_t converted = 0;
    EXPECT_TRUE(encoder.Convert(pcm.data() + at, chunk.data(), kPcmBlockBytes, converted));
    // The destination is sized for the largest chunk, so it is trimmed to the byte count `Convert`
    // reports.
    chunk.resize(converted);
    chunks.push_back(std::move(chunk));
  }
  return chunks;
}

// Makes every FFmpeg allocation above the limit fail while it lives.
class CFfmpegAllocationLimit {
 public:
  // The limit applies to FFmpeg process-wide. The destructor restores `INT_MAX`, FFmpeg's default,
  // and deleted copies keep that restore to one.
  explicit CFfmpegAllocationLimit(std::size_t bytes) { av_max_alloc(bytes); }
  ~CFfmpegAllocationLimit() { av_max_alloc(INT_MAX); }
  CFfmpegAllocationLimit(const CFfmpegAllocationLimit&) = delete;
  CFfmpegAllocationLimit& operator=(const CFfmpegAllocationLimit&) = delete;
};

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
  // For PCM, 192000 bytes a second is 48000 frames × 4 bytes (2 channels × 16 bits). For AC-3,
  // 48000 bytes a second is 384 kbit/s, `blockAlign` is one 1536-byte frame, and bits is 0 for the
  // compressed stream.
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
  // Availability comes only from a probe and is cleared again by `Close`.
  EXPECT_FALSE(encoder.IsAvailable());
  ASSERT_TRUE(encoder.ProbeEncoder());
  EXPECT_TRUE(encoder.IsAvailable());
  ASSERT_TRUE(encoder.OpenEncoder());
  std::vector<std::vector<std::uint8_t>> chunks;
  for (std::size_t at = 0; at < pcm.size(); at += kPcmBlockBytes) {
    std::vector<std::uint8_t> destination(CAcmAudioCodec::kDestinationBytes);
    std::uint32_t converted = 0;
    ASSERT_TRUE(encoder.Convert(pcm.data() + at, destination.data(), kPcmBlockBytes, converted));
    // Every PCM block encodes to exactly one 12000-byte chunk.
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
  // Block 0 is left out because its start lies within the codec's round-trip delay.
  for (int block = 1; block < 12; ++block)
    EXPECT_GT(SnrDb(tone, samples, kAc3RoundTripDelay, block * kPcmBlockFrames, kPcmBlockFrames), 60.0) << block;
}

TEST(AcmAudioCodec, RefusedConversionsLeaveTheDestinationAlone) {
  // The eight spare bytes let the oversized decode request below stay inside the buffer. The
  // sentinel 12345 shows that a refusal writes no count.
  std::vector<std::uint8_t> source(kPcmBlockBytes + 8, 1);
  std::vector<std::uint8_t> destination(CAcmAudioCodec::kDestinationBytes, 0xEE);
  const std::vector<std::uint8_t> untouched = destination;
  std::uint32_t converted = 12345;

  CAcmAudioCodec codec;
  EXPECT_FALSE(codec.Convert(source.data(), destination.data(), kPcmBlockBytes, converted)) << "nothing open";

  ASSERT_TRUE(codec.OpenEncoder());
  // Two bytes short leaves half of a 4-byte stereo frame, which the encoder refuses.
  EXPECT_FALSE(codec.Convert(source.data(), destination.data(), kPcmBlockBytes - 2, converted)) << "half a frame";
  EXPECT_FALSE(codec.Convert(nullptr, destination.data(), kPcmBlockBytes, converted)) << "no source";
  EXPECT_FALSE(codec.Convert(source.data(), nullptr, kPcmBlockBytes, converted)) << "no destination";

  // Opening a decoder on a codec with an open encoder switches its direction.
  ASSERT_TRUE(codec.OpenDecoder());
  EXPECT_FALSE(codec.Convert(source.data(), destination.data(), kChunkBytes + 4, converted)) << "beyond one block";
  // None of the refused calls touched either the destination or the count.
  EXPECT_EQ(destination, untouched);
  EXPECT_EQ(converted, 12345u);
}

TEST(AcmAudioCodec, CloseEndsAStreamOpenedWithoutAProbe) {
  CAcmAudioCodec codec;
  ASSERT_TRUE(codec.OpenDecoder());
  // Opening without a probe leaves availability false while the stream is open.
  EXPECT_FALSE(codec.IsAvailable());
  EXPECT_TRUE(codec.IsOpen());
  codec.Close();
  EXPECT_FALSE(codec.IsOpen());
  std::vector<std::uint8_t> chunk(kChunkBytes), block(kPcmBlockBytes);
  std::uint32_t converted = 0;
  EXPECT_FALSE(codec.Convert(chunk.data(), block.data(), kChunkBytes, converted));
}

TEST(AcmAudioCodec, DecodesAChunkFromTheMiddleAfterResetStream) {
  constexpr std::size_t kBlocks = 8;
  const auto tone = MakeStereoTone(kPcmBlockFrames * kBlocks, 440, 660, 8000);
  const auto chunks = EncodeChunks(tone);
  ASSERT_EQ(chunks.size(), kBlocks);

  CAcmAudioCodec decoder;
  EXPECT_FALSE(decoder.ResetStream()) << "nothing open";
  ASSERT_TRUE(decoder.OpenDecoder());
  std::vector<std::uint8_t> block(kPcmBlockBytes);
  std::uint32_t converted = 0;
  // Three chunks are decoded first, so the reset has a stream state to discard.
  for (std::size_t chunk = 0; chunk < 3; ++chunk)
    ASSERT_TRUE(decoder.Convert(chunks[chunk].data(), block.data(), kChunkBytes, converted));

  // A seek to the last chunk: it starts inside an AC-3 frame, whose bytes
  // become silence; the frames after it sound in step with the source.
  EXPECT_TRUE(decoder.ResetStream());
  EXPECT_FALSE(decoder.StreamFailed());
  ASSERT_TRUE(decoder.Convert(chunks.back().data(), block.data(), kChunkBytes, converted));
  EXPECT_EQ(converted, static_cast<std::uint32_t>(kPcmBlockBytes));
  // Samples are interleaved stereo, so the last block starts at `(kBlocks - 1) × frames × 2`.
  const std::vector<std::int16_t> source(tone.begin() + (kBlocks - 1) * kPcmBlockFrames * 2, tone.end());
  const auto decoded = BytesToSamples(block);
  constexpr std::size_t kFrom = 4000;  // past the delay and the bytes of the cut frame
  EXPECT_GT(SnrDb(source, decoded, kAc3RoundTripDelay, kFrom, kPcmBlockFrames - kFrom), 60.0);
}

// An encoder whose new stream cannot be opened (here FFmpeg can allocate
// nothing) says so, and the codec converts nothing until it is opened again.
TEST(AcmAudioCodec, AFailedReopenIsReportedAndRefusesConversions) {
  const auto pcm = SamplesToBytes(MakeStereoTone(kPcmBlockFrames, 440, 660, 8000));
  CAcmAudioCodec codec;
  ASSERT_TRUE(codec.OpenEncoder());
  std::vector<std::uint8_t> destination(CAcmAudioCodec::kDestinationBytes, 0xEE);
  std::uint32_t converted = 0;
  ASSERT_TRUE(codec.Convert(pcm.data(), destination.data(), kPcmBlockBytes, converted));
  // A reset of a healthy encoder succeeds, so the failure below comes only from the limit.
  EXPECT_TRUE(codec.ResetStream());

  {
    // With FFmpeg limited to 16 bytes, the reopen inside `ResetStream` fails. The scope lifts the
    // limit before the checks that follow.
    const CFfmpegAllocationLimit limit(16);
    EXPECT_FALSE(codec.ResetStream());
  }
  // The failure closes the codec and leaves the failed flag set.
  EXPECT_TRUE(codec.StreamFailed());
  EXPECT_FALSE(codec.IsOpen());
  std::fill(destination.begin(), destination.end(), 0xEE);
  converted = 12345;
  EXPECT_FALSE(codec.Convert(pcm.data(), destination.data(), kPcmBlockBytes, converted));
  EXPECT_EQ(destination, std::vector<std::uint8_t>(CAcmAudioCodec::kDestinationBytes, 0xEE));
  EXPECT_EQ(converted, 12345u);
  EXPECT_FALSE(codec.ResetStream()) << "nothing left to reset";

  // A fresh open clears the failure, and encoding works as before.
  ASSERT_TRUE(codec.OpenEncoder());
  EXPECT_FALSE(codec.StreamFailed());
  EXPECT_TRUE(codec.Convert(pcm.data(), destination.data(), kPcmBlockBytes, converted));
  EXPECT_EQ(converted, kChunkBytes);
}

TEST(AcmAudioCodec, FfprobeReadsTheChunksAsAc3At384Kbps) {
  CTempDir dir;
  std::string stream;
  for (const auto& chunk : EncodeChunks(MakeStereoTone(kPcmBlockFrames * 8, 440, 660, 8000)))
    stream.append(chunk.begin(), chunk.end());
  const std::string path = dir.File("chunks.ac3");
  WriteFileBytes(path, stream);

  // `ffprobe` must be on the path. Reading with `-f ac3` treats the concatenated chunks as one raw
  // AC-3 stream, so chunk edges inside frames must not break it.
  const auto probe = RunCommand("ffprobe -v error -f ac3 -show_streams " + ShellQuote(path));
  ASSERT_EQ(probe.exitCode, 0) << probe.output;
  // The reported 384000 bit/s matches the 48000 bytes a second of the offered AC-3 format.
  for (const char* line : {"codec_name=ac3", "sample_rate=48000", "channels=2", "bit_rate=384000"})
    EXPECT_NE(probe.output.find(line), std::string::npos) << line << "\n" << probe.output;
}
