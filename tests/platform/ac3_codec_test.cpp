#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ac3_decoder.h"
#include "platform/ac3_encoder.h"
#include "platform/ac3_format.h"
#include "tests/support/audio_signal.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr std::size_t kBlockBytes = 48000;
constexpr std::size_t kChunkBytes = 12000;
constexpr std::size_t kBlockFrames = 12000;
constexpr int kBlocks = 40;

// 40 blocks of a two-tone signal at half scale (997 Hz left, 1499 Hz right:
// neither repeats within the delay range, so alignment is unambiguous).
std::vector<std::int16_t> TestTone() { return MakeStereoTone(kBlockFrames * kBlocks, 997, 1499, 16000); }

std::vector<std::vector<std::uint8_t>> EncodeBlocks(const std::vector<std::int16_t>& samples) {
  CAc3Encoder encoder;
  EXPECT_TRUE(encoder.Open());
  const std::vector<std::uint8_t> pcm = SamplesToBytes(samples);
  std::vector<std::vector<std::uint8_t>> chunks;
  for (std::size_t at = 0; at + kBlockBytes <= pcm.size(); at += kBlockBytes) {
    std::vector<std::uint8_t> chunk(kChunkBytes);
    EXPECT_TRUE(encoder.Encode({pcm.data() + at, kBlockBytes}, chunk));
    chunks.push_back(std::move(chunk));
  }
  return chunks;
}

std::vector<std::int16_t> DecodeChunks(CAc3Decoder& decoder, const std::vector<std::vector<std::uint8_t>>& chunks) {
  std::vector<std::uint8_t> pcm;
  for (const auto& chunk : chunks) {
    std::vector<std::uint8_t> block(chunk.size() * 4);
    EXPECT_TRUE(decoder.Decode(chunk, block));
    pcm.insert(pcm.end(), block.begin(), block.end());
  }
  return BytesToSamples(pcm);
}

// The stream decoded by FFmpeg's AC-3 decoder used directly, frame by frame,
// each sample converted as the decoder layer does.
std::vector<std::int16_t> DecodeWithFfmpeg(const std::vector<std::uint8_t>& stream) {
  const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_AC3);
  AvCodecContextPtr context(avcodec_alloc_context3(codec));
  AvFramePtr frame(av_frame_alloc());
  AvPacketPtr packet(av_packet_alloc());
  std::vector<std::int16_t> samples;
  if (codec == nullptr || !context || avcodec_open2(context.get(), codec, nullptr) < 0) return samples;
  for (std::size_t at = 0; at + kAc3FrameBytes <= stream.size(); at += kAc3FrameBytes) {
    if (av_new_packet(packet.get(), static_cast<int>(kAc3FrameBytes)) < 0) return {};
    std::memcpy(packet->data, stream.data() + at, kAc3FrameBytes);
    const int sent = avcodec_send_packet(context.get(), packet.get());
    av_packet_unref(packet.get());
    if (sent < 0) return {};
    while (avcodec_receive_frame(context.get(), frame.get()) == 0) {
      const auto* left = reinterpret_cast<const float*>(frame->extended_data[0]);
      const auto* right = reinterpret_cast<const float*>(frame->extended_data[1]);
      for (int i = 0; i < frame->nb_samples; ++i) {
        samples.push_back(Pcm16FromFloat(left[i]));
        samples.push_back(Pcm16FromFloat(right[i]));
      }
      av_frame_unref(frame.get());
    }
  }
  return samples;
}

}  // namespace

TEST(Ac3FrameHeader, FrameLengthFollowsRateAndSizeCode) {
  struct Case {
    std::uint8_t codeByte;  // fscod (2 bits) and frmsizecod (6 bits)
    std::uint8_t bsidByte;
    std::size_t bytes;
  };
  const Case cases[] = {
      {0x1C, 0x40, 1536},  // 48 kHz, 384 kbit/s: our frames
      {0x1D, 0x40, 1536},  // the odd code of the same rate
      {0x00, 0x40, 128},   // 48 kHz, 32 kbit/s
      {0x24, 0x40, 2560},  // 48 kHz, 640 kbit/s
      {0x5C, 0x40, 1670},  // 44.1 kHz, 384 kbit/s
      {0x5D, 0x40, 1672},  // 44.1 kHz, odd code: one word more
      {0x9C, 0x40, 2304},  // 32 kHz, 384 kbit/s
      {0xDC, 0x40, 0},     // reserved sample rate
      {0x26, 0x40, 0},     // frame size code beyond the table
      {0x1C, 0x80, 0},     // bsid 16: E-AC-3, not ours to decode
  };
  for (const Case& c : cases) {
    const std::uint8_t header[kAc3HeaderBytes] = {0x0B, 0x77, 0x12, 0x34, c.codeByte, c.bsidByte};
    EXPECT_EQ(Ac3FrameBytes(header), c.bytes) << std::hex << int{c.codeByte} << " " << int{c.bsidByte};
  }
  const std::uint8_t noSync[kAc3HeaderBytes] = {0x0B, 0x78, 0, 0, 0x1C, 0x40};
  EXPECT_EQ(Ac3FrameBytes(noSync), 0u);
}

TEST(Ac3Format, DecodedFloatsBecomeClippedRoundedSamples) {
  const struct {
    float in;
    std::int16_t out;
  } cases[] = {
      {0.0f, 0},           {1.0f / 32768, 1},     {-1.0f / 32768, -1},  {0.5f / 32768, 1},
      {-0.5f / 32768, -1}, {0.4f / 32768, 0},     {0.5f, 16384},        {-0.5f, -16384},
      {1.0f, 32767},       {-1.0f, -32768},       {7.5f, 32767},        {-7.5f, -32768},
      {std::nanf(""), -32768},
  };
  for (const auto& c : cases) EXPECT_EQ(Pcm16FromFloat(c.in), c.out) << c.in;
}

TEST(Ac3Codec, ToneRoundTripKeepsSizesAndQualityAcrossChunks) {
  const auto tone = TestTone();
  const auto chunks = EncodeBlocks(tone);
  ASSERT_EQ(chunks.size(), static_cast<std::size_t>(kBlocks));
  for (const auto& chunk : chunks) EXPECT_EQ(chunk.size(), kChunkBytes);

  CAc3Decoder decoder;
  ASSERT_TRUE(decoder.Open());
  const auto decoded = DecodeChunks(decoder, chunks);
  ASSERT_EQ(decoded.size(), tone.size());
  EXPECT_EQ(decoder.DamagedFrames(), 0);

  const int delay = FindDelayFrames(tone, decoded, 8000, 10 * kBlockFrames, 4800);
  EXPECT_EQ(delay, kAc3RoundTripDelay);
  // Block by block, so a gap or click at any chunk boundary would show.
  EXPECT_GT(SnrDb(tone, decoded, delay, delay, kBlockFrames - delay), 60.0) << "block 0";
  for (int block = 1; block < kBlocks; ++block)
    EXPECT_GT(SnrDb(tone, decoded, delay, block * kBlockFrames, kBlockFrames), 60.0) << "block " << block;
  for (int block = 1; block < kBlocks; ++block)
    EXPECT_LE(MaxAbsError(tone, decoded, delay, block * kBlockFrames - 32, 64), 16) << "boundary " << block;
}

TEST(Ac3Codec, DecodedRunsMatchFfmpegUsedDirectlyByteForByte) {
  const auto chunks = EncodeBlocks(TestTone());
  std::vector<std::uint8_t> stream;
  for (const auto& chunk : chunks) stream.insert(stream.end(), chunk.begin(), chunk.end());
  // The layer's output is one frame of silence, then every decoded sample.
  std::vector<std::int16_t> expected(kAc3FrameSamples * 2, 0);
  const std::vector<std::int16_t> direct = DecodeWithFfmpeg(stream);
  ASSERT_EQ(direct.size(), stream.size() / kAc3FrameBytes * kAc3FrameSamples * 2);
  expected.insert(expected.end(), direct.begin(), direct.end());
  expected.resize(stream.size() * 2);

  // Chunk by chunk and in uneven runs (frames cut anywhere) alike.
  const std::vector<std::size_t> byChunk = {kChunkBytes};
  const std::vector<std::size_t> uneven = {1, 7, 1535, 1536, 1537, 12000, 3, 40000};
  for (const auto& runs : {byChunk, uneven}) {
    CAc3Decoder decoder;
    ASSERT_TRUE(decoder.Open());
    std::vector<std::uint8_t> decoded;
    for (std::size_t at = 0, k = 0; at < stream.size(); ++k) {
      const std::size_t bytes = std::min(runs[k % runs.size()], stream.size() - at);
      std::vector<std::uint8_t> out(bytes * 4);
      ASSERT_TRUE(decoder.Decode({stream.data() + at, bytes}, out));
      decoded.insert(decoded.end(), out.begin(), out.end());
      at += bytes;
    }
    EXPECT_TRUE(BytesToSamples(decoded) == expected) << "runs of " << runs.front();
    EXPECT_EQ(decoder.DamagedFrames(), 0);
  }
}

TEST(Ac3Codec, RunsOfAnyLengthGiveTheSameStream) {
  const auto tone = TestTone();
  const auto chunks = EncodeBlocks(tone);
  std::vector<std::uint8_t> byBlock;
  for (const auto& chunk : chunks) byBlock.insert(byBlock.end(), chunk.begin(), chunk.end());

  // Encoding in uneven runs yields the same bytes as block by block.
  const std::vector<std::uint8_t> pcm = SamplesToBytes(tone);
  const std::size_t runs[] = {1, 7, 1535, 1536, 1537, 12000, 3, 40000};
  CAc3Encoder encoder;
  ASSERT_TRUE(encoder.Open());
  std::vector<std::uint8_t> byRun;
  for (std::size_t at = 0, k = 0; at < pcm.size(); ++k) {
    const std::size_t frames = std::min(runs[k % std::size(runs)], (pcm.size() - at) / 4);
    std::vector<std::uint8_t> out(frames);
    ASSERT_TRUE(encoder.Encode({pcm.data() + at, frames * 4}, out));
    byRun.insert(byRun.end(), out.begin(), out.end());
    at += frames * 4;
  }
  EXPECT_EQ(byRun, byBlock);

  // Decoding in uneven runs yields the same samples as chunk by chunk.
  CAc3Decoder blockDecoder, runDecoder;
  ASSERT_TRUE(blockDecoder.Open());
  ASSERT_TRUE(runDecoder.Open());
  const auto expected = DecodeChunks(blockDecoder, chunks);
  std::vector<std::uint8_t> decodedRuns;
  for (std::size_t at = 0, k = 0; at < byBlock.size(); ++k) {
    const std::size_t bytes = std::min(runs[k % std::size(runs)], byBlock.size() - at);
    std::vector<std::uint8_t> out(bytes * 4);
    ASSERT_TRUE(runDecoder.Decode({byBlock.data() + at, bytes}, out));
    decodedRuns.insert(decodedRuns.end(), out.begin(), out.end());
    at += bytes;
  }
  EXPECT_EQ(BytesToSamples(decodedRuns), expected);
}

TEST(Ac3Codec, DecodingFromTheMiddleAfterResetKeepsTheTiming) {
  const auto tone = TestTone();
  const auto chunks = EncodeBlocks(tone);
  CAc3Decoder decoder;
  ASSERT_TRUE(decoder.Open());
  DecodeChunks(decoder, {chunks.begin(), chunks.begin() + 5});

  // A seek to chunk 20: the first block fills up with silence where the
  // chunk began inside a frame, the following blocks are in step again.
  decoder.Reset();
  const auto decoded = DecodeChunks(decoder, {chunks.begin() + 20, chunks.end()});
  ASSERT_EQ(decoded.size(), (kBlocks - 20) * kBlockFrames * 2);
  EXPECT_EQ(decoder.DamagedFrames(), 0);
  const std::vector<std::int16_t> rest(tone.begin() + 20 * kBlockFrames * 2, tone.end());
  for (std::size_t block = 1; block < kBlocks - 20; ++block)
    EXPECT_GT(SnrDb(rest, decoded, kAc3RoundTripDelay, block * kBlockFrames, kBlockFrames), 60.0) << block;

  // Chunks of another stream after a reset are decoded in step as well.
  const auto other = MakeStereoTone(kBlockFrames * 6, 440, 660, 12000);
  decoder.Reset();
  const auto decodedOther = DecodeChunks(decoder, EncodeBlocks(other));
  for (std::size_t block = 1; block < 6; ++block)
    EXPECT_GT(SnrDb(other, decodedOther, kAc3RoundTripDelay, block * kBlockFrames, kBlockFrames), 60.0) << block;
}

TEST(Ac3Codec, DamagedOrMissingBytesBecomeSilenceAndTheRestStaysInStep) {
  const auto tone = TestTone();
  auto chunks = EncodeBlocks(tone);
  // A burst of damage inside chunk 10, a chunk of noise in place of 20, and
  // chunk 30 cut short by 5000 bytes.
  for (std::size_t i = 4000; i < 4100; ++i) chunks[10][i] ^= 0x5A;
  std::uint32_t seed = 12345;
  for (auto& byte : chunks[20]) {
    seed = seed * 1103515245u + 12345u;
    byte = static_cast<std::uint8_t>(seed >> 24);
  }
  chunks[30].resize(kChunkBytes - 5000);

  CAc3Decoder decoder;
  ASSERT_TRUE(decoder.Open());
  std::vector<std::int16_t> decoded;
  for (const auto& chunk : chunks) {
    std::vector<std::uint8_t> block(chunk.size() * 4);
    ASSERT_TRUE(decoder.Decode(chunk, block));
    const auto samples = BytesToSamples(block);
    decoded.insert(decoded.end(), samples.begin(), samples.end());
  }
  EXPECT_GE(decoder.DamagedFrames(), 1);

  // The damaged frame of chunk 10 is silence in the output, in its place.
  const std::size_t damagedFrameStart = (10 * kChunkBytes + 4000) / kAc3FrameBytes * kAc3FrameBytes;
  const std::size_t silentFrom = damagedFrameStart + kAc3FrameSamples;  // after the priming frame
  EXPECT_EQ(MaxAbsError(std::vector<std::int16_t>(decoded.size()), decoded, 0, silentFrom, kAc3FrameSamples), 0);
  // Blocks away from the damage match the tone in step; after the short
  // chunk the sound is 5000 frames early, as those bytes never came.
  for (int block : {5, 9, 12, 15, 19, 22, 25, 29})
    EXPECT_GT(SnrDb(tone, decoded, kAc3RoundTripDelay, block * kBlockFrames, kBlockFrames), 60.0) << block;
  for (int block : {32, 35, 39})
    EXPECT_GT(SnrDb(tone, decoded, kAc3RoundTripDelay - 5000, block * kBlockFrames - 5000, kBlockFrames), 60.0)
        << block;
}

// One flipped bit anywhere after the sync word (the check words, the side
// information, the sound data) makes that frame damaged: its place is
// silence, the frames before it come out exactly as from the whole stream
// and the sound goes on in step from the second frame after it (the first
// lacks the dropped frame's overlap; the decoder's dither goes on from where
// it stopped, so the rest is near, not equal).
TEST(Ac3Codec, AFrameWithOneFlippedBitIsSilenceInItsPlace) {
  const auto chunks = EncodeBlocks(TestTone());
  std::vector<std::uint8_t> stream;
  for (const auto& chunk : chunks) stream.insert(stream.end(), chunk.begin(), chunk.end());
  CAc3Decoder clean;
  ASSERT_TRUE(clean.Open());
  std::vector<std::uint8_t> whole(stream.size() * 4);
  ASSERT_TRUE(clean.Decode(stream, whole));
  const std::vector<std::int16_t> expected = BytesToSamples(whole);

  constexpr std::size_t kFrame = 50;  // inside chunk 6
  struct Case {
    const char* where;
    std::size_t byte;  // in the frame
    int bit;
  };
  const Case cases[] = {
      {"first check word", 2, 0},  {"side information", 8, 3},   {"sound data", 700, 5},
      {"late sound data", 1300, 1}, {"last check word", 1534, 7}, {"last byte", 1535, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    std::vector<std::uint8_t> damaged = stream;
    damaged[kFrame * kAc3FrameBytes + c.byte] ^= static_cast<std::uint8_t>(1u << c.bit);
    CAc3Decoder decoder;
    ASSERT_TRUE(decoder.Open());
    std::vector<std::uint8_t> out;
    for (std::size_t at = 0; at < damaged.size(); at += kChunkBytes) {
      std::vector<std::uint8_t> block(kChunkBytes * 4);
      ASSERT_TRUE(decoder.Decode({damaged.data() + at, kChunkBytes}, block));
      out.insert(out.end(), block.begin(), block.end());
    }
    EXPECT_EQ(decoder.DamagedFrames(), 1);
    const std::vector<std::int16_t> decoded = BytesToSamples(out);
    ASSERT_EQ(decoded.size(), expected.size());
    // Output frame n + 1 holds stream frame n (the first is the priming silence).
    const auto samplesOf = [](std::size_t outputFrame) { return outputFrame * kAc3FrameSamples * 2; };
    const auto begin = decoded.begin();
    EXPECT_TRUE(std::equal(begin, begin + samplesOf(kFrame + 1), expected.begin())) << "before the frame";
    EXPECT_TRUE(std::all_of(begin + samplesOf(kFrame + 1), begin + samplesOf(kFrame + 2),
                            [](std::int16_t s) { return s == 0; }))
        << "the frame's place";
    const std::size_t after = (kFrame + 3) * kAc3FrameSamples;
    EXPECT_GT(SnrDb(expected, decoded, 0, after, expected.size() / 2 - after), 60.0) << "from the second frame after it";
  }
}

TEST(Ac3Codec, WrongSizesAndClosedCodecsAreRefused) {
  CAc3Encoder encoder;
  CAc3Decoder decoder;
  std::vector<std::uint8_t> pcm(kBlockBytes), chunk(kChunkBytes, 0xEE);
  EXPECT_FALSE(encoder.Encode(pcm, chunk));
  EXPECT_FALSE(decoder.Decode(chunk, pcm));
  ASSERT_TRUE(encoder.Open());
  ASSERT_TRUE(decoder.Open());
  EXPECT_FALSE(encoder.Encode({pcm.data(), kBlockBytes - 2}, {chunk.data(), kChunkBytes - 1}));  // half a frame
  EXPECT_FALSE(encoder.Encode(pcm, {chunk.data(), kChunkBytes - 1}));
  EXPECT_EQ(chunk, std::vector<std::uint8_t>(kChunkBytes, 0xEE));
  EXPECT_FALSE(decoder.Decode(chunk, {pcm.data(), kBlockBytes - 4}));
  EXPECT_TRUE(encoder.Encode(pcm, chunk));
  EXPECT_TRUE(decoder.Decode(chunk, pcm));
  encoder.Close();
  decoder.Close();
  EXPECT_FALSE(encoder.Encode(pcm, chunk));
  EXPECT_FALSE(decoder.Decode(chunk, pcm));
}

TEST(Ac3Codec, DecodesAStreamMadeByTheFfmpegTool) {
  CTempDir dir;
  const std::string path = dir.File("tone.ac3");
  const auto made = RunCommand("ffmpeg -v error -f lavfi -i sine=frequency=1000:sample_rate=48000:duration=3 -ac 2 "
                               "-c:a ac3 -b:a 384k -f ac3 " + ShellQuote(path), true);
  ASSERT_EQ(made.exitCode, 0) << made.output;
  const std::string stream = ReadFileBytes(path);
  ASSERT_GT(stream.size(), 8 * kChunkBytes);

  CAc3Decoder decoder;
  ASSERT_TRUE(decoder.Open());
  std::vector<std::uint8_t> block(kBlockBytes);
  for (std::size_t at = 0; at + kChunkBytes <= stream.size(); at += kChunkBytes) {
    ASSERT_TRUE(decoder.Decode({reinterpret_cast<const std::uint8_t*>(stream.data()) + at, kChunkBytes}, block));
  }
  EXPECT_EQ(decoder.DamagedFrames(), 0);
  // The last block is full of the tone: the sine source's 1/8 of full
  // scale, spread from mono to both sides at -3 dB.
  const auto samples = BytesToSamples(block);
  const auto peak = *std::max_element(samples.begin(), samples.end());
  EXPECT_NEAR(peak, 32768 / 8 / std::sqrt(2.0), 50);
}

namespace {

// An aligned stream of the PCM fed in runs of runFrames, finished: every byte.
std::vector<std::uint8_t> EncodeAligned(std::span<const std::uint8_t> pcm, std::size_t runFrames,
                                        std::span<const std::uint8_t> before = {},
                                        std::span<const std::uint8_t> after = {}) {
  CAc3Encoder encoder;
  EXPECT_TRUE(encoder.Open(CAc3Encoder::EStart::kAligned, before));
  std::vector<std::uint8_t> stream;
  for (std::size_t at = 0; at < pcm.size();) {
    const std::size_t bytes = std::min(runFrames * 4, pcm.size() - at);
    EXPECT_TRUE(encoder.Feed(pcm.subspan(at, bytes)));
    at += bytes;
    // Ready bytes never run ahead of the frames fed.
    EXPECT_LE(encoder.ReadyBytes() + stream.size(), at / 4);
    std::vector<std::uint8_t> ready(encoder.ReadyBytes());
    EXPECT_TRUE(encoder.Take(ready));
    stream.insert(stream.end(), ready.begin(), ready.end());
  }
  EXPECT_TRUE(encoder.Finish(after));
  EXPECT_FALSE(encoder.Feed(pcm.first(4)));  // a finished stream takes no more
  std::vector<std::uint8_t> rest(encoder.ReadyBytes());
  EXPECT_TRUE(encoder.Take(rest));
  stream.insert(stream.end(), rest.begin(), rest.end());
  return stream;
}

// The decoder's output for the stream and one frame's worth of bytes more
// (silence after it), which pushes the stream's last frame out.
std::vector<std::int16_t> DecodeStream(std::vector<std::uint8_t> stream) {
  CAc3Decoder decoder;
  EXPECT_TRUE(decoder.Open());
  std::vector<std::uint8_t> pcm((stream.size() + kAc3FrameBytes) * 4);
  EXPECT_TRUE(decoder.Decode(stream, std::span(pcm).first(stream.size() * 4)));
  EXPECT_EQ(decoder.DamagedFrames(), 0);
  const std::vector<std::uint8_t> none(kAc3FrameBytes, 0);
  EXPECT_TRUE(decoder.Decode(none, std::span(pcm).subspan(stream.size() * 4)));
  return BytesToSamples(pcm);
}

}  // namespace

TEST(Ac3AlignedStream, StartsOnTheFirstSampleAndEndsOnAWholeFrameAfterTheLast) {
  // Lengths ending inside a frame, on a frame's end, and 1..256 frames past it.
  const std::size_t lengths[] = {120000, 384000, 1536 * 7 + 1, 1536 * 7 + 256, 1536 * 7 + 257};
  for (const std::size_t frames : lengths) {
    SCOPED_TRACE(frames);
    const auto tone = MakeStereoTone(frames, 997, 1499, 16000);
    const std::vector<std::uint8_t> pcm = SamplesToBytes(tone);
    const std::vector<std::uint8_t> stream = EncodeAligned(pcm, 12000);
    // Whole frames, the fewest that hold every frame fed.
    EXPECT_EQ(stream.size() % kAc3FrameBytes, 0u);
    EXPECT_EQ(stream.size(), (frames + kAc3FrameSamples - 1) / kAc3FrameSamples * kAc3FrameBytes);
    for (std::size_t at = 0; at < stream.size(); at += kAc3FrameBytes)
      ASSERT_EQ(Ac3FrameBytes(stream.data() + at), static_cast<std::size_t>(kAc3FrameBytes)) << at;

    const auto decoded = DecodeStream(stream);
    const int delay = FindDelayFrames(tone, decoded, 4000, 4000, 4000);
    EXPECT_EQ(delay, kAc3AlignedRoundTripDelay);
    // Clean past the first 256 frames, to the very last frame fed (the cut
    // to silence there costs a little precision, losing it would cost all).
    EXPECT_GT(SnrDb(tone, decoded, delay, delay + 256, frames - 256), 30.0);
    EXPECT_GT(SnrDb(tone, decoded, delay, delay + frames - 64, 64), 25.0);
  }
}

TEST(Ac3AlignedStream, RunsOfAnyLengthGiveTheSameStream) {
  const auto tone = MakeStereoTone(48000, 997, 1499, 16000);
  const std::vector<std::uint8_t> pcm = SamplesToBytes(tone);
  const std::vector<std::uint8_t> byBlock = EncodeAligned(pcm, 12000);
  for (const std::size_t run : {1u, 255u, 1536u, 1537u, 48000u}) EXPECT_EQ(EncodeAligned(pcm, run), byBlock) << run;
}

TEST(Ac3AlignedStream, RunsEncodedApartWithTheSoundAroundThemJoinWithoutASeam) {
  // Two 125-frame runs (4 s each), encoded as two streams, one after the other.
  constexpr std::size_t kRun = 125 * kAc3FrameSamples;
  const auto tone = MakeStereoTone(2 * kRun, 997, 1499, 16000);
  const std::vector<std::uint8_t> pcm = SamplesToBytes(tone);
  const std::span<const std::uint8_t> all(pcm);
  const std::span<const std::uint8_t> first = all.first(kRun * 4);
  const std::span<const std::uint8_t> second = all.subspan(kRun * 4);
  std::vector<std::uint8_t> stream = EncodeAligned(first, 12000, {}, second.first(256 * 4));
  const std::vector<std::uint8_t> next = EncodeAligned(second, 12000, first.last(1280 * 4));
  ASSERT_EQ(stream.size(), kRun);
  stream.insert(stream.end(), next.begin(), next.end());

  const auto decoded = DecodeStream(stream);
  const int delay = kAc3AlignedRoundTripDelay;
  EXPECT_GT(SnrDb(tone, decoded, delay, delay + kRun - 512, 1024), 50.0);
  EXPECT_LE(MaxAbsError(tone, decoded, delay, delay + kRun - 64, 128), 32);
}

TEST(Ac3AlignedStream, PrimedOnlyCallsAreRefused) {
  CAc3Encoder encoder;
  ASSERT_TRUE(encoder.Open(CAc3Encoder::EStart::kAligned));
  std::vector<std::uint8_t> pcm(48000), ac3(12000);
  EXPECT_FALSE(encoder.Encode(pcm, ac3));
  EXPECT_FALSE(encoder.Feed(std::span(pcm).first(3)));
  std::vector<std::uint8_t> tooMany(1);
  EXPECT_FALSE(encoder.Take(tooMany));
}
