/*
 * Tests CStretchingConverter, which turns PCM of any accepted rate and layout into whole 250 ms
 * blocks of interleaved 16-bit stereo at 48 kHz, handed one at a time to the callback given to
 * Push. SetFormat must succeed before Push collects anything. The blocks are checked against the
 * source in several ways: a direct copy for 48 kHz stereo, left-only for mono, repeated frames for
 * 44.1 kHz, saturating folds for extra channels, and zero-crossing counts for the other rates.
 */
#include "media/stretching_converter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "media/pcm_block.h"
#include "tests/support/pcm_signal.h"

namespace {

using Blocks = std::vector<std::vector<std::uint8_t>>;

// Pushes each piece in turn and copies every block the callback receives, so the blocks of all the
// pieces come out in order in one list.
Blocks Convert(CPcmBlockConverter& converter, const std::vector<std::vector<std::uint8_t>>& pieces) {
  Blocks blocks;
  for (const auto& piece : pieces)
    converter.Push(piece.data(), piece.size(), [&](const std::uint8_t* block, std::size_t size) {
      blocks.emplace_back(block, block + size);
    });
  return blocks;
}

Blocks ConvertWhole(const WaveFormat& format, const std::vector<std::uint8_t>& bytes) {
  CStretchingConverter converter;
  EXPECT_TRUE(converter.SetFormat(format));
  return Convert(converter, {bytes});
}

const std::int16_t* Samples(const std::vector<std::uint8_t>& block) {
  return reinterpret_cast<const std::int16_t*>(block.data());
}

TEST(StretchingConverterTest, Stereo48kPassesByteForByte) {
  // Three blocks plus 1000 bytes: only the three whole blocks come out, and the 1000 left-over
  // bytes give no block.
  std::vector<std::uint8_t> bytes(kPcmBlockBytes * 3 + 1000);
  std::mt19937 random(7);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
  const Blocks blocks = ConvertWhole(PcmFormat(48000, 2), bytes);
  ASSERT_EQ(blocks.size(), 3u);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    ASSERT_EQ(blocks[i].size(), static_cast<std::size_t>(kPcmBlockBytes));
    EXPECT_EQ(0, std::memcmp(blocks[i].data(), bytes.data() + i * kPcmBlockBytes, kPcmBlockBytes));
  }
}

TEST(StretchingConverterTest, Mono48kGivesTheSoundLeftAndSilenceRight) {
  const WaveFormat format = PcmFormat(48000, 1);
  const auto bytes = MakeSinePcm(format, 1000, 0.5);
  const Blocks blocks = ConvertWhole(format, bytes);
  // Half a second of mono is exactly two blocks. Frame i of block 1 must carry source sample
  // kPcmBlockFrames + i on the left and 0 on the right.
  ASSERT_EQ(blocks.size(), 2u);
  const auto* source = reinterpret_cast<const std::int16_t*>(bytes.data());
  for (std::size_t i = 0; i < static_cast<std::size_t>(kPcmBlockFrames); ++i) {
    ASSERT_EQ(Samples(blocks[1])[2 * i], source[kPcmBlockFrames + i]);
    ASSERT_EQ(Samples(blocks[1])[2 * i + 1], 0);
  }
}

// The source frames the stretch writes twice for a block of n frames, by the
// rule: a real accumulator grows by 12000 / n after each frame and a counter
// by one; once the counter is below the accumulator's whole part the frame is
// written again, the whole part is taken off and the counter starts over.
std::vector<std::size_t> RepeatedFrames(std::size_t n) {
  const double step = 12000.0 / static_cast<double>(n);
  double accumulator = 0.0;
  double counter = 0.0;
  std::vector<std::size_t> repeated;
  for (std::size_t frame = 0; frame < n; ++frame) {
    accumulator += step;
    counter += 1.0;
    // Worked for n = 11025: the step is about 1.0884. At frame 11 the accumulator is twelve steps,
    // about 13.06, whose whole part 13 exceeds the counter 12. So frame 11 repeats and the
    // accumulator drops to about 0.06.
    if (counter < std::trunc(accumulator)) {
      repeated.push_back(frame);
      accumulator -= std::trunc(accumulator);
      counter = 0.0;
    }
  }
  return repeated;
}

TEST(StretchingConverterTest, Stretches44kBlocksByRepeatingFramesEvenly) {
  constexpr std::size_t kSourceFrames = 11025;  // 250 ms at 44100 Hz
  const WaveFormat format = PcmFormat(44100, 2);
  // Every frame distinct: its index in both channels.
  const auto bytes = MakeIndexedFrames(kSourceFrames);
  const Blocks blocks = ConvertWhole(format, bytes);
  ASSERT_EQ(blocks.size(), 1u);
  ASSERT_EQ(blocks[0].size(), static_cast<std::size_t>(kPcmBlockBytes));

  // 12000 / 11025 is 1 + 0.0884: the first repeats come after 12, 11, 11
  // and 12 frames (worked by hand from the rule), then one about every 11.3.
  const std::vector<std::size_t> repeated = RepeatedFrames(kSourceFrames);
  ASSERT_GE(repeated.size(), 4u);
  EXPECT_EQ(std::vector<std::size_t>(repeated.begin(), repeated.begin() + 4),
            (std::vector<std::size_t>{11, 22, 33, 45}));
  // 12000 output frames from 11025 source frames need 975 extra frames, one per repeat, give or
  // take one for rounding.
  EXPECT_NEAR(static_cast<double>(repeated.size()), 975.0, 1.0);

  // Where each output frame comes from: every source frame once, the
  // repeated ones twice, then the last frame up to 12000.
  std::vector<std::size_t> origin;
  for (std::size_t frame = 0, next = 0; frame < kSourceFrames; ++frame) {
    origin.push_back(frame);
    if (next < repeated.size() && repeated[next] == frame) {
      origin.push_back(frame);
      ++next;
    }
  }
  ASSERT_LE(origin.size(), static_cast<std::size_t>(kPcmBlockFrames));
  // Any output frames still missing at the end of the block are expected to copy the last source
  // frame.
  origin.resize(kPcmBlockFrames, kSourceFrames - 1);

  const std::int16_t* in = reinterpret_cast<const std::int16_t*>(bytes.data());
  const std::int16_t* out = Samples(blocks[0]);
  for (std::size_t i = 0; i < origin.size(); ++i) {
    ASSERT_EQ(out[2 * i], in[2 * origin[i]]) << "output frame " << i << " should be source frame " << origin[i];
    ASSERT_EQ(out[2 * i + 1], in[2 * origin[i] + 1]) << "output frame " << i;
  }
}

struct RateCase {
  const char* name;
  WaveFormat format;
};

// Sources of every kind: the 250 ms of each block must stay 250 ms, so a
// 1000 Hz tone keeps about 500 zero crossings per block.
TEST(StretchingConverterTest, EveryRateAndLayoutGivesWholeBlocksOfTheSameSound) {
  const RateCase cases[] = {
      {"44.1 kHz stereo", PcmFormat(44100, 2)},  {"44.1 kHz mono", PcmFormat(44100, 1)},
      {"32 kHz stereo", PcmFormat(32000, 2)},    {"22.05 kHz stereo", PcmFormat(22050, 2)},
      {"11.025 kHz mono", PcmFormat(11025, 1)},  {"8 kHz mono", PcmFormat(8000, 1)},
      {"96 kHz stereo", PcmFormat(96000, 2)},    {"5.1 at 48 kHz", PcmFormat(48000, 6)},
      {"5.1 at 44.1 kHz", PcmFormat(44100, 6)},  {"8-bit 44.1 kHz", PcmFormat(44100, 2, 8)},
      {"8-bit 22.05 kHz mono", PcmFormat(22050, 1, 8)},
  };
  for (const RateCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Two seconds of a 1000 Hz tone is eight blocks; seven or eight are accepted, and the crossing
    // count starts from block 1.
    const auto bytes = MakeSinePcm(c.format, 1000, 2.0);
    const Blocks blocks = ConvertWhole(c.format, bytes);
    ASSERT_GE(blocks.size(), 7u);
    ASSERT_LE(blocks.size(), 8u);
    for (const auto& block : blocks) ASSERT_EQ(block.size(), static_cast<std::size_t>(kPcmBlockBytes));
    for (std::size_t i = 1; i < blocks.size(); ++i)
      EXPECT_NEAR(CountZeroCrossings(Samples(blocks[i]), kPcmBlockFrames, 0), 500, 4) << "block " << i;
  }
}

TEST(StretchingConverterTest, PiecesOfAnySizeGiveTheBlocksOfOneLargePiece) {
  const WaveFormat formats[] = {PcmFormat(48000, 2), PcmFormat(48000, 1), PcmFormat(44100, 2),
                                PcmFormat(22050, 1), PcmFormat(96000, 6), PcmFormat(44100, 2, 8)};
  for (const WaveFormat& format : formats) {
    SCOPED_TRACE(format.samplesPerSec);
    const auto bytes = MakeSinePcm(format, 440, 1.3);
    const Blocks whole = ConvertWhole(format, bytes);
    for (std::size_t maxPiece : {std::size_t{7}, std::size_t{3000}, std::size_t{200000}}) {
      CStretchingConverter converter;
      ASSERT_TRUE(converter.SetFormat(format));
      // Random pieces of at most 7, 3000 or 200000 bytes must give the same blocks as one push, so
      // no state is lost between calls, even when a 7-byte piece cuts a frame in two.
      EXPECT_EQ(Convert(converter, SplitRandomly(bytes, maxPiece, 11)), whole) << maxPiece;
    }
  }
}

TEST(StretchingConverterTest, FoldingSaturatesInsteadOfWrapping) {
  const WaveFormat format = PcmFormat(48000, 4);
  std::vector<std::int16_t> samples(static_cast<std::size_t>(kPcmBlockFrames) * 4);
  for (std::size_t i = 0; i < samples.size(); i += 4) {
    samples[i] = 30000;       // left
    samples[i + 1] = -30000;  // right
    samples[i + 2] = 30000;   // left again
    samples[i + 3] = -30000;  // right again
  }
  std::vector<std::uint8_t> bytes(samples.size() * 2);
  std::memcpy(bytes.data(), samples.data(), bytes.size());
  const Blocks blocks = ConvertWhole(format, bytes);
  ASSERT_EQ(blocks.size(), 1u);
  // The two left channels add up to 60000 and the two right to -60000; both must clamp to the
  // 16-bit limits instead of wrapping round.
  EXPECT_EQ(Samples(blocks[0])[0], 32767);
  EXPECT_EQ(Samples(blocks[0])[1], -32768);
}

TEST(StretchingConverterTest, KeepsTheFirstFormatAndRefusesWhatIsNotPcm) {
  CStretchingConverter converter;
  WaveFormat compressed = PcmFormat(44100, 2);
  compressed.formatTag = 0x2000;
  // A foreign format tag, 24-bit samples and a rate of 0 are each refused and leave no format.
  // After that the first accepted format stays, and a later SetFormat returns false.
  EXPECT_FALSE(converter.SetFormat(compressed));
  EXPECT_FALSE(converter.SetFormat(PcmFormat(44100, 2, 24)));
  EXPECT_FALSE(converter.SetFormat(PcmFormat(0, 2)));
  EXPECT_FALSE(converter.HasFormat());
  // Without a format nothing is collected.
  std::vector<std::uint8_t> bytes(kPcmBlockBytes * 2);
  EXPECT_TRUE(Convert(converter, {bytes}).empty());
  EXPECT_TRUE(converter.SetFormat(PcmFormat(48000, 2)));
  EXPECT_FALSE(converter.SetFormat(PcmFormat(44100, 1)));
  EXPECT_EQ(converter.Format().samplesPerSec, 48000u);
}

}  // namespace
