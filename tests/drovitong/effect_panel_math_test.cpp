// The effect panel's widget-free parts: golden pixels of every rendered
// effect on small pictures, the read-back of a rectangle partly off the
// stage, the action list's times, the move table and the effect lists.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "drovitong/panels/effect_math.h"
#include "drovitong/panels/effect_renderer.h"
#include "drovitong/panels/effect_tables.h"

namespace {

// A 4 × 2 picture is small enough to write every pixel of a golden result by hand.
constexpr int kW = 4;
constexpr int kH = 2;

// A picture in the frame form whose pixel (column, row from the top) has
// all three bytes value(column, row).
std::vector<std::uint8_t> Picture(int w, int h, const std::function<int(int, int)>& value) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(w * h * 3));
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col)
      for (int c = 0; c < 3; ++c)
        bytes[static_cast<std::size_t>(((h - 1 - row) * w + col) * 3 + c)] = static_cast<std::uint8_t>(value(col, row));
  return bytes;
}
std::vector<std::uint8_t> Flat(int value) { return Picture(kW, kH, [value](int, int) { return value; }); }
// Position-coded: 10 + 16 × row + column (the object) or 100 + ... (under).
int Coded(int col, int row) { return 10 + 16 * row + col; }
// Under values run 100 to 103 and 116 to 119, and object values run 10 to 13 and 26 to 29, so each
// output pixel shows which picture and which position it came from.
int CodedUnder(int col, int row) { return 100 + 16 * row + col; }

// Reads only the first byte of a pixel; the pictures here set all three bytes alike.
int At(const std::vector<std::uint8_t>& bytes, int w, int h, int col, int row) {
  return bytes[static_cast<std::size_t>(((h - 1 - row) * w + col) * 3)];
}
// The top row comes first, and each row is closed by a bar.
std::string Rows(const std::vector<std::uint8_t>& bytes, int w = kW, int h = kH) {
  std::string text;
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col) text += std::to_string(At(bytes, w, h, col, row)) + " ";
    text += "| ";
  }
  return text;
}

EffectPictures Pictures(std::vector<std::uint8_t> object, std::vector<std::uint8_t> under, bool transparent = false) {
  return {kW, kH, std::move(object), std::move(under), transparent};
}

struct FrameCase {
  const char* what;
  bool start;
  int effect, frame, fps;
  EffectPictures pictures;
  std::string rows;
};

// Cross-fades weight the object by frame / 25: frame 1 gives 0.04 × 100 + 0.96 × 200 = 196, and
// frame 24 gives 96 + 8 = 104. For 255 over 255, each truncated term loses a fraction, giving 122
// + 132 = 254. Out-and-in at 30 fps darkens the screen over frames 0 to 29 (200 → 100 at frame
// 15), then brings the object in over frames 30 to 59 (50 at frame 45). Unfolding shows
// trunc(frame / 25 × size) rows or columns: frame 24 gives 1 of 2 rows and 3 of 4 columns, and
// frame 12 gives none.
TEST(EffectPanelRendering, GoldenPixelsOfEveryRenderedEffect) {
  const auto coded = [] { return Pictures(Picture(kW, kH, Coded), Picture(kW, kH, CodedUnder)); };
  // End effects run the other way: the end cross-fade weights the object by 1 − frame / 25 (0.52 ×
  // 200 + 0.48 × 100 = 152 at frame 12). Shrinking columns at frame 12 draws the object two
  // columns wide in the middle, taking its columns 0 and 2.
  const FrameCase cases[] = {
      {"cross-fade, frame 0", true, 1, 0, 25, Pictures(Flat(100), Flat(200)), "200 200 200 200 | 200 200 200 200 | "},
      {"cross-fade, frame 1", true, 1, 1, 25, Pictures(Flat(100), Flat(200)), "196 196 196 196 | 196 196 196 196 | "},
      // trunc(0.52 × 200) + trunc(0.48 × 100) = 104 + 48, single precision
      {"cross-fade, frame 12", true, 1, 12, 25, Pictures(Flat(100), Flat(200)), "152 152 152 152 | 152 152 152 152 | "},
      {"cross-fade, frame 24", true, 1, 24, 25, Pictures(Flat(100), Flat(200)), "104 104 104 104 | 104 104 104 104 | "},
      {"255 over 255", true, 1, 12, 25, Pictures(Flat(255), Flat(255)), "254 254 254 254 | 254 254 254 254 | "},
      {"transparent black keeps the screen", true, 1, 12, 25,
       Pictures(Picture(kW, kH, [](int col, int) { return col == 0 ? 0 : 100; }), Flat(200), true),
       "200 152 152 152 | 200 152 152 152 | "},
      {"fade in, frame 0", true, 2, 0, 25, Pictures(Flat(200), Flat(9)), "0 0 0 0 | 0 0 0 0 | "},
      {"fade in, frame 12", true, 2, 12, 25, Pictures(Flat(200), Flat(9)), "96 96 96 96 | 96 96 96 96 | "},
      {"out and in, first half", true, 3, 15, 30, Pictures(Flat(100), Flat(200)), "100 100 100 100 | 100 100 100 100 | "},
      {"out and in, first frame", true, 3, 0, 30, Pictures(Flat(100), Flat(200)), "200 200 200 200 | 200 200 200 200 | "},
      {"out and in, second half", true, 3, 30, 30, Pictures(Flat(100), Flat(200)), "0 0 0 0 | 0 0 0 0 | "},
      {"out and in, second half midway", true, 3, 45, 30, Pictures(Flat(100), Flat(200)), "50 50 50 50 | 50 50 50 50 | "},
      {"unfold rows, frame 12: no row yet", true, 12, 12, 25, coded(), "100 101 102 103 | 116 117 118 119 | "},
      {"unfold rows, frame 24: one row", true, 12, 24, 25, coded(), "10 11 12 13 | 116 117 118 119 | "},
      {"unfold columns, frame 24", true, 13, 24, 25, coded(), "10 11 12 103 | 26 27 28 119 | "},
      {"unfold both, frame 24", true, 14, 24, 25, coded(), "10 11 12 103 | 116 117 118 119 | "},
      {"end cross-fade, frame 12", false, 1, 12, 25, Pictures(Flat(200), Flat(100)), "152 152 152 152 | 152 152 152 152 | "},
      {"end fade out, frame 12", false, 2, 12, 25, Pictures(Flat(200), Flat(9)), "104 104 104 104 | 104 104 104 104 | "},
      {"end fade out, frame 0", false, 2, 0, 25, Pictures(Flat(200), Flat(9)), "200 200 200 200 | 200 200 200 200 | "},
      {"shrink rows, frame 12", false, 6, 12, 25, coded(), "10 11 12 13 | 116 117 118 119 | "},
      {"shrink columns, frame 12", false, 7, 12, 25, coded(), "100 10 12 103 | 116 26 28 119 | "},
      {"shrink both, frame 0", false, 8, 0, 25, coded(), "10 11 12 13 | 26 27 28 29 | "},
      {"shrink both, frame 24", false, 8, 24, 25, coded(), "100 101 102 103 | 116 117 118 119 | "},
  };
  for (const FrameCase& c : cases) {
    // Filled with 1 so that any pixel the renderer skipped would show in the rows.
    std::vector<std::uint8_t> out(kW * kH * 3, 1);
    const bool drawn = c.start ? RenderStartEffectFrame(c.effect, c.frame, c.fps, c.pictures, out)
                               : RenderEndEffectFrame(c.effect, c.frame, c.fps, c.pictures, out);
    ASSERT_TRUE(drawn) << c.what;
    EXPECT_EQ(Rows(out), c.rows) << c.what;
  }
}

// Each refusal must leave the output's 7s untouched.
TEST(EffectPanelRendering, WhatRendersNothingIsRefused) {
  std::vector<std::uint8_t> out(kW * kH * 3, 7);
  const EffectPictures good = Pictures(Flat(1), Flat(2));
  EXPECT_FALSE(RenderStartEffectFrame(4, 0, 25, good, out));     // a move
  // At 25 fps the frames are 0 to 24.
  EXPECT_FALSE(RenderStartEffectFrame(1, 25, 25, good, out));    // past the last frame
  EXPECT_FALSE(RenderEndEffectFrame(3, 0, 25, good, out));       // a field effect
  EXPECT_FALSE(RenderStartEffectFrame(1, 0, 25, Pictures({}, Flat(2)), out));  // no picture
  EXPECT_EQ(out, std::vector<std::uint8_t>(kW * kH * 3, 7));
  // Out-and-in runs two halves of 30 frames at 30 fps, hence 60; unfolding both ways runs one
  // second, 25 frames; end effect 5 is a move and renders none.
  EXPECT_EQ(StartEffectFrameCount(3, 30), 60);
  EXPECT_EQ(StartEffectFrameCount(14, 25), 25);
  EXPECT_EQ(EndEffectFrameCount(5, 25), 0);
}

// Pixels outside the stage read as 0, and the output is pre-filled with 5, so each entry shows
// whether it was written. At (2, 1) only stage pixels (2, 1) and (3, 1) fall inside; at (−1, −1)
// the stage's top row lands in the output's bottom row from column 1; at (9, 0) nothing falls
// inside.
TEST(EffectPanelRendering, AReadBackRectanglePartlyOffTheStageIsBlackThere) {
  const std::vector<std::uint8_t> stage = Picture(kW, kH, CodedUnder);
  struct Case {
    int x, y;
    std::string rows;
  };
  const Case cases[] = {
      {0, 0, "100 101 102 103 | 116 117 118 119 | "},
      {2, 1, "118 119 0 0 | 0 0 0 0 | "},
      {-1, -1, "0 0 0 0 | 0 100 101 102 | "},
      {9, 0, "0 0 0 0 | 0 0 0 0 | "},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> out(kW * kH * 3, 5);
    ReadBackRectangle(stage, kW, kH, c.x, c.y, kW, kH, out);
    EXPECT_EQ(Rows(out), c.rows) << c.x << "," << c.y;
  }
}

// Slots count from 1, and the time is that of the slot's start, as minutes:seconds:milliseconds.
// Slot 26 at 25 fps is 25 frames = 1 s, slot 2 at 30 fps is 1/30 s truncated to 33 ms, and slot
// 1526 is 61 s = 1 min 1 s.
TEST(EffectPanelMath, ActionTimes) {
  EXPECT_EQ(FormatActionTime(26, 25), "000:01:000");
  EXPECT_EQ(FormatActionTime(2, 30), "000:00:033");
  EXPECT_EQ(FormatActionTime(1, 25), "000:00:000");
  EXPECT_EQ(FormatActionTime(25 * 61 + 1, 25), "001:01:000");
}

TEST(EffectPanelMath, AMoveAdvancesByTruncatedStepsAndRefusesNoDuration) {
  // The plan has one entry per slot of the duration and stops short of the target: steps of 2.5
  // and −1.25 truncate toward zero to (2, −1), (5, −2) and (7, −3).
  const auto plan = PlanMove(0, 0, 10, -5, 4);
  ASSERT_TRUE(plan.has_value());
  const std::vector<std::tuple<int, int, int>> expected{{0, 0, 1}, {2, -1, 2}, {5, -2, 2}, {7, -3, 2}};
  std::vector<std::tuple<int, int, int>> got;
  for (const MoveSlot& slot : *plan) got.emplace_back(slot.x, slot.y, slot.state);
  EXPECT_EQ(got, expected);
  EXPECT_FALSE(PlanMove(0, 0, 10, 10, 0).has_value());
  // Negative durations are refused, like zero.
  EXPECT_FALSE(PlanMove(0, 0, 10, 10, -3).has_value());
}

TEST(EffectPanelMath, TheListsAndTheirTexts) {
  // Indices run 0 to 14 and 0 to 17, so 15 is past the start list and finds nothing.
  ASSERT_EQ(StartEffects().size(), 15u);
  ASSERT_EQ(EndEffects().size(), 18u);
  EXPECT_STREQ(FindStartEffect(2)->listText, "페이드 인");
  EXPECT_STREQ(FindStartEffect(14)->actionText, "점차 커지면서 나타남 ");  // the trailing blank stays
  EXPECT_EQ(FindStartEffect(15), nullptr);
  EXPECT_STREQ(FindEndEffect(13)->listText, "SRCAND");
  EXPECT_STREQ(FindEndEffect(13)->actionText, "SOURCE AND ");
  EXPECT_EQ(EndEffectCode(13), 63);
  EXPECT_EQ(EffectBlockName(FindStartEffect(2)->blockFormat, "영화"), "페이드인[영화]");
  EXPECT_EQ(EffectBlockName(FindEndEffect(8)->blockFormat, "그림"), "펴지기[그림]");
  // An effect has a block-name format exactly when it renders frames at 25 fps, which ties the
  // lists to the renderers.
  for (int i = 0; i < 15; ++i)
    EXPECT_EQ(FindStartEffect(i)->blockFormat != nullptr, StartEffectFrameCount(i, 25) > 0) << i;
  for (int i = 0; i < 18; ++i)
    EXPECT_EQ(FindEndEffect(i)->blockFormat != nullptr, EndEffectFrameCount(i, 25) > 0) << i;
}

}  // namespace
