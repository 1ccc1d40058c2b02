// The pixel routines and raster operations, checked to the byte.
#include "drovitong/compose/pixel_routines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "drovitong/compose/raster_operation.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(PixelRoutines, OverlayKeepsEveryPixelButPureBlack) {
  const Bytes background = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
  // Only the first pixel is 0, 0, 0; the others each have one non-zero byte, so the background
  // shows only in the first three bytes.
  const Bytes picture = {0, 0, 0, 0, 0, 1, 1, 0, 0, 200, 100, 50};
  Bytes out(12, 0xEE);
  OverlayBlackTransparent(out.data(), background.data(), picture.data(), out.size());
  EXPECT_EQ(out, (Bytes{9, 9, 9, 0, 0, 1, 1, 0, 0, 200, 100, 50}));
}

TEST(PixelRoutines, OverlayInPlaceOverTheBackground) {
  // The output and the background are one buffer, so the routine must read each background byte
  // before writing it.
  Bytes stage = {5, 6, 7, 5, 6, 7};
  const Bytes picture = {0, 0, 0, 1, 2, 3};
  OverlayBlackTransparent(stage.data(), stage.data(), picture.data(), stage.size());
  EXPECT_EQ(stage, (Bytes{5, 6, 7, 1, 2, 3}));
}

// Pixels that are black, or have one non-zero byte in each place, or all
// three, cycling at a period prime to the eight pixels the routine takes at
// once, so every kind falls on every place in a group (and across its
// words); with `blackRuns`, only one pixel in eleven is not black, so whole
// groups of eight are black too.
Bytes MixedPicture(std::size_t bytes, bool blackRuns) {
  // The five kinds are black, a non-zero byte in each of the three places, and a pixel with all
  // three bytes set.
  static constexpr std::uint8_t kKinds[][3] = {{0, 0, 0}, {1, 0, 0}, {0, 0x80, 0}, {0, 0, 0xFF}, {7, 9, 200}};
  Bytes picture(bytes, 0);
  for (std::size_t i = 0; i < bytes; ++i) {
    const std::size_t pixel = i / 3;
    // Without black runs pixel p gets kind p % 5; with them only pixels where p % 11 == 10 get a
    // non-black kind, taken in turn from kinds 1 to 4.
    if (!blackRuns) picture[i] = kKinds[pixel % 5][i % 3];
    else if (pixel % 11 == 10) picture[i] = kKinds[1 + (pixel / 11) % 4][i % 3];
  }
  return picture;
}

TEST(PixelRoutines, OverlayAgreesWithThePixelRuleOnEveryLengthAndInPlace) {
  // Lengths around the 24-byte groups, with part pixels at the end.
  const std::size_t lengths[] = {0, 3, 5, 21, 23, 24, 25, 27, 47, 48, 72, 76, 120, 3 * 1001};
  for (const bool blackRuns : {false, true}) {
    for (const std::size_t bytes : lengths) {
      SCOPED_TRACE(testing::Message() << bytes << " bytes" << (blackRuns ? ", black runs" : ""));
      // Both buffers are three bytes longer than the length given, so the bytes after the last
      // whole pixel can be checked as untouched.
      const Bytes picture = MixedPicture(bytes + 3, blackRuns);
      Bytes background(bytes + 3);
      // The background steps by 13 per byte, wrapping at 256, so no two neighbouring bytes are
      // equal.
      for (std::size_t i = 0; i < background.size(); ++i) background[i] = static_cast<std::uint8_t>(0x40 + 13 * i);
      Bytes expected = background;
      // The expected result applies the rule pixel by pixel: a pixel with any non-zero byte
      // replaces the background, and a part pixel at the end is left as it was.
      for (std::size_t at = 0; at + 3 <= bytes; at += 3)
        if ((picture[at] | picture[at + 1] | picture[at + 2]) != 0)
          std::copy_n(picture.begin() + static_cast<std::ptrdiff_t>(at), 3,
                      expected.begin() + static_cast<std::ptrdiff_t>(at));
      // Out of place: only the whole pixels are written.
      Bytes out(bytes + 3, 0xEE);
      OverlayBlackTransparent(out.data(), background.data(), picture.data(), bytes);
      // For 76 bytes whole is 75, so out[75] must keep its fill; for 5 bytes whole is 3.
      const std::size_t whole = bytes - bytes % 3;
      EXPECT_TRUE(std::equal(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(whole), expected.begin()));
      EXPECT_EQ(out[whole], 0xEE);
      Bytes stage = background;
      OverlayBlackTransparent(stage.data(), stage.data(), picture.data(), bytes);
      // In place, the whole buffer, tail included, must equal the expected one, so the part pixel
      // keeps its background bytes.
      EXPECT_EQ(stage, expected) << "in place";
    }
  }
}

TEST(PixelRoutines, GreyIsTheTruncatedMeanOfThreeBytes) {
  struct Case {
    Bytes in;
    std::uint8_t grey;
  };
  // The mean truncates: 10 + 20 + 31 = 61 gives 20, 255 gives 85, 0 + 255 + 254 = 509 gives 169,
  // and 1 + 1 + 0 = 2 gives 0.
  for (const Case& c : {Case{{255, 255, 255}, 255}, Case{{1, 1, 0}, 0}, Case{{0, 0, 0}, 0}, Case{{1, 1, 1}, 1},
                        Case{{10, 20, 31}, 20}, Case{{255, 0, 0}, 85}, Case{{0, 255, 254}, 169}}) {
    Bytes out(3, 0xEE);
    ToGrey(out.data(), c.in.data(), 3);
    EXPECT_EQ(out, (Bytes{c.grey, c.grey, c.grey})) << int(c.in[0]) << "," << int(c.in[1]) << "," << int(c.in[2]);
  }
}

TEST(PixelRoutines, PerPixelRoutinesLeaveAPartPixelAndWhatFollowsAlone) {
  const Bytes picture = {30, 60, 90, 1, 2, 3, 4};
  Bytes out(7, 0xEE);
  // Five bytes hold one whole pixel, (30 + 60 + 90) ÷ 3 = 60, and two bytes of a part pixel, which
  // stay untouched along with everything after.
  ToGrey(out.data(), picture.data(), 5);
  EXPECT_EQ(out, (Bytes{60, 60, 60, 0xEE, 0xEE, 0xEE, 0xEE}));
}

struct BlendCase {
  std::uint8_t picture, background;
  float ratio;
  std::uint8_t blended;
};

TEST(PixelRoutines, BlendTruncatesEachTermApart) {
  // The ratio weights the picture and one minus it the background, each product truncated before
  // the sum: 255 × 0.5 = 127.5 gives 127 twice, so 254; at 0.1, 25 + 229 = 254; 3 × 0.5 gives 1 +
  // 1 = 2.
  for (const BlendCase& c : {BlendCase{255, 255, 0.5f, 254}, BlendCase{200, 100, 0.0f, 100},
                             BlendCase{200, 100, 1.0f, 200}, BlendCase{255, 255, 0.1f, 254},
                             BlendCase{3, 3, 0.5f, 2}, BlendCase{100, 0, 0.3f, 30}, BlendCase{0, 100, 0.25f, 75},
                             BlendCase{255, 255, 0.0f, 255}, BlendCase{255, 255, 1.0f, 255}}) {
    const Bytes picture(3, c.picture), background(3, c.background);
    Bytes out(3, 0xEE);
    Blend(out.data(), picture.data(), background.data(), 3, c.ratio);
    EXPECT_EQ(out, Bytes(3, c.blended)) << int(c.picture) << " over " << int(c.background) << " at " << c.ratio;
  }
}

TEST(PixelRoutines, BlendBlackTransparentBlendsOnlyOverNonBlackPixels) {
  const Bytes picture = {0, 0, 0, 0, 0, 1, 255, 255, 255};
  const Bytes background = {80, 90, 100, 255, 255, 255, 255, 255, 255};
  Bytes out(9, 0xEE);
  // The black first pixel keeps the background; the last pixel, 255 over 255 at 0.5, gives 127 +
  // 127 = 254.
  BlendBlackTransparent(out.data(), picture.data(), background.data(), 9, 0.5f);
  // The second pixel blends every byte: trunc(0.5 × 255) + trunc(0.5 × 0) = 127.
  EXPECT_EQ(out, (Bytes{80, 90, 100, 127, 127, 127, 254, 254, 254}));
}

TEST(PixelRoutines, ScaleTruncatesTheProduct) {
  const Bytes picture = {0, 1, 9, 10, 255};
  struct Case {
    float ratio;
    Bytes scaled;
  };
  // At 0.5, 9 gives 4 and 255 gives 127; at 0.1, 10 gives 1, 9 gives 0 and 255 gives 25.
  for (const Case& c : {Case{0.0f, {0, 0, 0, 0, 0}}, Case{1.0f, {0, 1, 9, 10, 255}}, Case{0.5f, {0, 0, 4, 5, 127}},
                        Case{0.1f, {0, 0, 0, 1, 25}}}) {
    Bytes out(5, 0xEE);
    Scale(out.data(), picture.data(), 5, c.ratio);
    EXPECT_EQ(out, c.scaled) << c.ratio;
  }
}

// Each case pairs a raster code with the byte rule the test expects from it for a source byte s
// and a destination byte d.
struct RasterCase {
  const char* name;
  std::int32_t code;
  std::uint8_t (*expected)(std::uint8_t s, std::uint8_t d);
};

std::uint8_t B(int value) { return static_cast<std::uint8_t>(value); }

const RasterCase kRasterCases[] = {
    {"SRCCOPY", kRasterSrcCopy, [](std::uint8_t s, std::uint8_t) { return s; }},
    {"DSTINVERT", kRasterDstInvert, [](std::uint8_t, std::uint8_t d) { return B(~d); }},
    {"SRCPAINT", kRasterSrcPaint, [](std::uint8_t s, std::uint8_t d) { return B(s | d); }},
    {"SRCERASE", kRasterSrcErase, [](std::uint8_t s, std::uint8_t d) { return B(s & ~d); }},
    {"SRCAND", kRasterSrcAnd, [](std::uint8_t s, std::uint8_t d) { return B(s & d); }},
    {"PATINVERT", kRasterPatInvert, [](std::uint8_t, std::uint8_t d) { return B(~d); }},
    {"NOTSRCERASE", kRasterNotSrcErase, [](std::uint8_t s, std::uint8_t d) { return B(~(s | d)); }},
    {"NOTSRCCOPY", kRasterNotSrcCopy, [](std::uint8_t s, std::uint8_t) { return B(~s); }},
    {"MERGEPAINT", kRasterMergePaint, [](std::uint8_t s, std::uint8_t d) { return B(~s | d); }},
    // Outside the table: the truth byte still decides. 0x96 over P = 1 is
    // the upper nibble 1001: ~(S ^ D).
    {"0x00960000", 0x00960000, [](std::uint8_t s, std::uint8_t d) { return B(~(s ^ d)); }},
    // WHITENESS and BLACKNESS by their tables, with junk in the low word and
    // the top byte.
    {"0x7FFF1234", 0x7FFF1234, [](std::uint8_t, std::uint8_t) { return B(0xFF); }},
    {"0xFF00FFFF", static_cast<std::int32_t>(0xFF00FFFFu), [](std::uint8_t, std::uint8_t) { return B(0); }},
};

TEST(RasterOperations, EveryCodeOverTheBytePairs) {
  // 0x0F against 0x33 holds all four combinations of a source bit and a destination bit, and the
  // swapped and complementary pairs check each rule again with the roles exchanged.
  const std::uint8_t pairs[][2] = {{0x00, 0xFF}, {0xFF, 0x00}, {0x0F, 0x33}, {0x33, 0x0F}, {0x5A, 0xC3}, {0xC3, 0x5A}};
  for (const RasterCase& c : kRasterCases) {
    for (const auto& pair : pairs) {
      const std::uint8_t s = pair[0], d = pair[1];
      EXPECT_EQ(RasterByte(c.code, s, d), c.expected(s, d)) << c.name << " S=" << int(s) << " D=" << int(d);
    }
  }
}

TEST(RasterOperations, BufferPassAgreesWithTheByteOnEveryLength) {
  // Lengths around the eight-byte steps, so both the wide and the tail path run.
  for (const RasterCase& c : kRasterCases) {
    // Lengths 1 and 7 use only the tail, 8 and 24 only whole eight-byte steps, and 9 and 17 both.
    for (std::size_t length : {1u, 7u, 8u, 9u, 17u, 24u}) {
      Bytes source(length), stage(length), expected(length);
      for (std::size_t i = 0; i < length; ++i) {
        // The bytes grow by 37 and 11 per index, wrapping through B, so each position meets a
        // different pair.
        source[i] = B(0x5A + 37 * i);
        stage[i] = B(0xC3 + 11 * i);
        expected[i] = c.expected(source[i], stage[i]);
      }
      ApplyRasterOperation(c.code, source.data(), stage.data(), length);
      EXPECT_EQ(stage, expected) << c.name << " over " << length << " bytes";
    }
  }
}

TEST(RasterOperations, EndEffectsTenToSeventeenNameTheirOperations) {
  const std::int32_t expected[] = {kRasterDstInvert,  kRasterSrcPaint,    kRasterSrcErase,  kRasterSrcAnd,
                                   kRasterPatInvert,  kRasterNotSrcErase, kRasterNotSrcCopy, kRasterMergePaint};
  // Indexes 10 to 17 name the eight operations in the order of the table above.
  for (int index = 10; index <= 17; ++index) EXPECT_EQ(EndEffectRasterOperation(index), expected[index - 10]) << index;
  // Indexes outside 10 to 17, negatives included, give 0.
  for (int index : {-1, 0, 4, 9, 18, 67}) EXPECT_EQ(EndEffectRasterOperation(index), 0) << index;
}

}  // namespace
