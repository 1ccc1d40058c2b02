// The information dialog's retiming arithmetic.
#include <gtest/gtest.h>

#include "drovi/avi_tools/frame_duration_fix.h"

// Worked row: 4500 frames of 40000 µs last 180 s. Taking 0.5 s off gives 179.5 s / 4500 = 39888.9,
// rounded to 39889. The rate is 1e9 / 39889 = 25069.3, truncated to 25069. In the edited-field row
// the arithmetic starts from the field: 33367 × 4500 − 500000 = 149651500, / 4500 = 33255.9,
// giving 33256.
TEST(FrameDurationFix, SpreadsTheDriftOverTheFrames) {
  const struct {
    const char* name;
    std::int64_t field;
    std::uint32_t fileDuration;
    int frames;
    double drift;
    std::optional<FrameDurationFix> expected;
  } cases[] = {
      {"sound half a second early", 40000, 40000, 4500, -0.5, FrameDurationFix{39889, 25069}},
      {"sound half a second late", 40000, 40000, 4500, 0.5, FrameDurationFix{40111, 24930}},
      {"no drift", 40000, 40000, 4500, 0.0, FrameDurationFix{40000, 25000}},
      {"from an edited field", 33367, 40000, 4500, -0.5, FrameDurationFix{33256, 30069}},
      {"no frames counted", 40000, 40000, 0, -0.5, std::nullopt},
      {"no duration in the file", 40000, 0, 4500, -0.5, std::nullopt},
      {"a result of zero", 1, 40000, 1, -0.04, std::nullopt},
      {"a negative result", 100, 40000, 10, -1.0, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The last four rows give no result. These are no frames, a zero duration in the file even
    // with a usable field, and a spread duration that does not stay above zero.
    const std::optional<FrameDurationFix> fix = ComputeFrameDuration(c.field, c.fileDuration, c.frames, c.drift);
    ASSERT_EQ(fix.has_value(), c.expected.has_value());
    if (!fix) continue;
    EXPECT_EQ(fix->microSecPerFrame, c.expected->microSecPerFrame);
    EXPECT_EQ(fix->rate, c.expected->rate);
  }
  // The rate is 1e9 divided by the duration and truncated: 33367 gives 29969.7, so 29969. A zero
  // duration yields 0 instead of a division.
  EXPECT_EQ(RateForFrameDuration(40000), 25000);
  EXPECT_EQ(RateForFrameDuration(33367), 29969);
  EXPECT_EQ(RateForFrameDuration(0), 0);
}
