// The effect preview windows' animation ticked by hand on solid samples.
#include <gtest/gtest.h>

#include <QColor>
#include <array>
#include <span>
#include <cstdint>
#include <string>
#include <vector>

#include "drovitong/compose/effect_preview_animation.h"
#include "drovitong/stage/effect_preview_window.h"

namespace {

using Pixel = std::array<std::uint8_t, 3>;

// The picture is exactly twice the previous screen in every channel (200 = 2 × 100, 120 = 2 × 60,
// 40 = 2 × 20), so blends, masks and inversions of the two are easy to check by hand.
constexpr Pixel kPicture = {200, 120, 40};
constexpr Pixel kPrevious = {100, 60, 20};

struct Samples {
  int width, height;
  std::vector<std::uint8_t> picture, previous, work;
  // The work buffer starts as width × height × 3 bytes of 0xEE, so a tick that draws nothing
  // leaves it recognisably untouched; picture and previous repeat one solid pixel.
  Samples(int w, int h) : width(w), height(h), work(static_cast<std::size_t>(w) * h * 3, 0xEE) {
    for (int i = 0; i < w * h; ++i) {
      picture.insert(picture.end(), kPicture.begin(), kPicture.end());
      previous.insert(previous.end(), kPrevious.begin(), kPrevious.end());
    }
  }
  bool Tick(CEffectPreviewAnimation& animation) {
    return animation.Tick(picture, previous, work, width, height);
  }
  // Column x, row y from the top (rows are kept bottom-up).
  Pixel At(int x, int y) const {
    // Stored row 0 is the bottom row, so row y from the top sits at height − 1 − y; in a 2 × 2
    // image, At(1, 1) reads stored row 0 at byte (0 × 2 + 1) × 3 = 3.
    const auto at = (static_cast<std::size_t>(height - 1 - y) * width + x) * 3;
    return {work[at], work[at + 1], work[at + 2]};
  }
  // Which sample each pixel of a row or column shows: 'P', 'B' (the previous
  // screen, the background) or '?'.
  std::string Row(int y) const {
    std::string row;
    for (int x = 0; x < width; ++x) row += At(x, y) == kPicture ? 'P' : At(x, y) == kPrevious ? 'B' : '?';
    return row;
  }
  std::string Column(int x) const {
    std::string column;
    for (int y = 0; y < height; ++y) column += At(x, y) == kPicture ? 'P' : At(x, y) == kPrevious ? 'B' : '?';
    return column;
  }
};

// Each side of the blend is truncated to int before the two are added; with ratio 0.5, picture 200
// and background 100 this gives 50 + 100 = 150.
std::uint8_t Mixed(float ratio, std::uint8_t picture, std::uint8_t background) {
  return static_cast<std::uint8_t>(static_cast<int>((1.0f - ratio) * background) + static_cast<int>(ratio * picture));
}

TEST(EffectPreviewAnimation, TheTimerWaitsLongerOnThePlainPicture) {
  CEffectPreviewAnimation animation;
  // With no effect set the animation waits 500 ms; each listed effect drops the interval to 200
  // ms.
  EXPECT_EQ(animation.IntervalMs(), 500);
  for (int effect : {1, 4, 14, 51, 59, 67}) {
    animation.SetEffect(effect);
    EXPECT_EQ(animation.IntervalMs(), 200) << effect;
  }
}

// The ratio read before a tick is the one that tick draws with; it then grows by a tenth, and
// after 1.0 it goes back to 0.0, eleven steps in each cycle.
TEST(EffectPreviewAnimation, CrossFadeRatioClimbsByATenthAndWraps) {
  Samples samples(2, 2);
  CEffectPreviewAnimation animation;
  animation.SetEffect(1);
  const float expected[] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 0.0f, 0.1f};
  for (float ratio : expected) {
    EXPECT_FLOAT_EQ(animation.Ratio(), ratio);
    ASSERT_TRUE(samples.Tick(animation));
    EXPECT_EQ(samples.At(1, 1), (Pixel{Mixed(ratio, 200, 100), Mixed(ratio, 120, 60), Mixed(ratio, 40, 20)}))
        << ratio;
  }
}

TEST(EffectPreviewAnimation, FadeOutRatioFallsAndWrapsToOne) {
  Samples samples(2, 1);
  CEffectPreviewAnimation animation;
  animation.SetEffect(52);
  for (int tick = 0; tick < 12; ++tick) {
    // Effect 52 counts the ratio down from 1.0 to 0.0 over eleven ticks, then goes back to 1.0.
    // Only the first byte is checked, as ratio × 200, so the picture is scaled alone with nothing
    // of the previous screen added.
    const float ratio = tick <= 10 ? static_cast<float>(10 - tick) / 10 : 1.0f;
    EXPECT_FLOAT_EQ(animation.Ratio(), ratio) << tick;
    ASSERT_TRUE(samples.Tick(animation));
    EXPECT_EQ(samples.At(0, 0)[0], static_cast<std::uint8_t>(static_cast<int>(ratio * 200))) << tick;
  }
}

TEST(EffectPreviewAnimation, FadeOutThenInDarkensThePreviousScreenThenBrightensThePicture) {
  Samples samples(1, 1);
  CEffectPreviewAnimation animation;
  animation.SetEffect(3);
  std::vector<int> blues;
  // Twenty-three ticks cover one whole cycle plus the first step of the next: eleven steps of the
  // previous screen falling 100 → 0, eleven of the picture rising 0 → 200 by 20, then 100 again.
  for (int tick = 0; tick < 23; ++tick) {
    ASSERT_TRUE(samples.Tick(animation));
    blues.push_back(samples.At(0, 0)[0]);
  }
  EXPECT_EQ(blues, (std::vector<int>{100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 0,      // previous out
                                     0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200,  // picture in
                                     100}));
}

TEST(EffectPreviewAnimation, MovesComeFromTheirEdgeFiveRowsOrColumnsATickAndRestart) {
  // 12 × 4 samples: a move across takes ceil(12 / 5) = 3 ticks, then starts again.
  struct Case {
    int effect;
    std::vector<std::string> rows;  // row 0 after each tick
  };
  // Effect 4 brings the picture in from the right, 5 from the left, and 55 brings the previous
  // screen in from the left over the picture. The first tick shows no moved columns, and the fifth
  // starts again.
  for (const Case& c : {Case{4, {"BBBBBBBBBBBB", "BBBBBBBPPPPP", "BBPPPPPPPPPP", "PPPPPPPPPPPP", "BBBBBBBBBBBB"}},
                        Case{5, {"BBBBBBBBBBBB", "PPPPPBBBBBBB", "PPPPPPPPPPBB", "PPPPPPPPPPPP", "BBBBBBBBBBBB"}},
                        Case{55, {"PPPPPPPPPPPP", "BBBBBPPPPPPP", "BBBBBBBBBBPP", "BBBBBBBBBBBB", "PPPPPPPPPPPP"}}}) {
    Samples samples(12, 4);
    CEffectPreviewAnimation animation;
    animation.SetEffect(c.effect);
    for (const std::string& row : c.rows) {
      ASSERT_TRUE(samples.Tick(animation));
      EXPECT_EQ(samples.Row(0), row) << "effect " << c.effect;
    }
  }
}

// Two ticks of effect 7 fill the five bottom rows of column 0, that is five rows a tick counted
// from the bottom.
TEST(EffectPreviewAnimation, VerticalAndDiagonalMovesUseRowsFromTheTopDown) {
  Samples samples(6, 7);
  CEffectPreviewAnimation animation;
  animation.SetEffect(7);  // from the bottom
  ASSERT_TRUE(samples.Tick(animation));
  ASSERT_TRUE(samples.Tick(animation));
  EXPECT_EQ(samples.Column(0), "BBPPPPP");
  // SetEffect on the running animation starts the move over: two ticks later the picture covers
  // only 6 − 2 = 4 columns and 7 − 2 = 5 rows from the top left, not the whole frame.
  animation.SetEffect(8);  // from the top left: the second tick puts the corner at (−2, −2)
  ASSERT_TRUE(samples.Tick(animation));
  ASSERT_TRUE(samples.Tick(animation));
  EXPECT_EQ(samples.Column(0), "PPPPPBB");
  EXPECT_EQ(samples.Row(0), "PPPPBB");
  EXPECT_EQ(samples.Row(6), "BBBBBB");
}

TEST(EffectPreviewAnimation, UnfoldAndShrinkStayCentred) {
  struct Case {
    int effect;
    std::vector<std::string> columns;  // column 0 after each tick
  };
  // 4 × 10 samples: the height changes by 5 a tick, over ceil(10 / 5) = 2
  // ticks; the width (13) reaches 4 in one.
  for (const Case& c : {Case{12, {"BBBBBBBBBB", "BBPPPPPBBB", "PPPPPPPPPP", "BBBBBBBBBB"}},
                        Case{56, {"PPPPPPPPPP", "BBPPPPPBBB", "BBBBBBBBBB", "PPPPPPPPPP"}},
                        Case{13, {"BBBBBBBBBB", "PPPPPPPPPP", "BBBBBBBBBB"}}}) {
    // On the second tick effect 12 shows five picture rows starting at (10 − 5) / 2 = 2, so rows 2
    // to 6 of ten; effect 56 shows the same band of previous screen inside the picture.
    Samples samples(4, 10);
    CEffectPreviewAnimation animation;
    animation.SetEffect(c.effect);
    for (const std::string& column : c.columns) {
      ASSERT_TRUE(samples.Tick(animation));
      EXPECT_EQ(samples.Column(0), column) << "effect " << c.effect;
    }
  }
}

TEST(EffectPreviewAnimation, StillEffectsDrawOneSampleOrCombineThem) {
  struct Case {
    int effect;
    Pixel pixel;
  };
  // Effect 0 and effect 54 show the picture and 53 the previous screen. Effect 60 is the previous
  // screen inverted (255 − 100 = 155 and so on). An index with no effect of its own, 99, falls
  // back to the picture.
  for (const Case& c : {Case{0, kPicture}, Case{54, kPicture}, Case{53, kPrevious}, Case{59, {120, 120, 120}},
                        Case{63, {200 & 100, 120 & 60, 40 & 20}},  // SRCAND
                        Case{60, {155, 195, 235}},                 // DSTINVERT
                        Case{99, kPicture}}) {
    Samples samples(3, 2);
    CEffectPreviewAnimation animation;
    animation.SetEffect(c.effect);
    ASSERT_TRUE(samples.Tick(animation));
    EXPECT_EQ(samples.At(2, 1), c.pixel) << "effect " << c.effect;
  }
}

TEST(EffectPreviewAnimation, ShortSamplesDrawNothing) {
  Samples samples(3, 2);
  // Dropping one byte of the previous screen leaves it shorter than width × height × 3, so Tick
  // refuses: it returns false and all 18 work bytes keep their 0xEE fill.
  samples.previous.pop_back();
  CEffectPreviewAnimation animation;
  animation.SetEffect(1);
  EXPECT_FALSE(samples.Tick(animation));
  EXPECT_EQ(samples.work, std::vector<std::uint8_t>(18, 0xEE));
}

TEST(EffectPreviewWindow, TheTimerIsArmedAgainAfterEveryTickWhileRunning) {
  Samples samples(4, 3);
  CEffectPreviewWindow window;
  // Start arms the timer at the 500 ms plain-picture interval; after SetEffect, every Tick arms it
  // again at the effect's 200 ms.
  ASSERT_TRUE(window.SetSamples(samples.picture, samples.previous, 4, 3));
  window.Start();
  EXPECT_TRUE(window.Timer().isActive());
  EXPECT_EQ(window.Timer().interval(), 500);
  window.SetEffect(1);
  window.Tick();
  EXPECT_TRUE(window.Timer().isActive());
  EXPECT_EQ(window.Timer().interval(), 200);
  // The first cross-fade step shows the previous screen, the next a tenth of the picture.
  EXPECT_EQ(window.WorkImage().pixelColor(0, 0), QColor(20, 60, 100));
  window.Tick();
  EXPECT_EQ(window.WorkImage().pixelColor(3, 2), QColor(Mixed(0.1f, 40, 20), Mixed(0.1f, 120, 60), Mixed(0.1f, 200, 100)));
  // Stop disarms the timer and resets the effect to 0. A Tick after it still draws the plain
  // picture but does not arm the timer again.
  window.Stop();
  EXPECT_FALSE(window.Timer().isActive());
  EXPECT_EQ(window.Effect(), 0);
  window.Tick();
  EXPECT_FALSE(window.Timer().isActive());
  EXPECT_EQ(window.WorkImage().pixelColor(0, 0), QColor(40, 120, 200));
}

TEST(EffectPreviewWindow, ShortSamplesAreRefused) {
  Samples samples(4, 3);
  CEffectPreviewWindow window;
  // Thirty-five bytes is one short of 4 × 3 × 3 = 36, so SetSamples returns false and leaves no
  // work image behind.
  EXPECT_FALSE(window.SetSamples(std::span(samples.picture).first(35), samples.previous, 4, 3));
  EXPECT_TRUE(window.WorkImage().isNull());
  window.Tick();  // no samples: nothing drawn, nothing crashes
  EXPECT_TRUE(window.WorkImage().isNull());
}

}  // namespace
