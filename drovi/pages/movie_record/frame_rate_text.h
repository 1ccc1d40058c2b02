#pragma once
// Reads the frames a second the user typed into the frame-rate dialog. A
// whole number from 1 to 1000 gives its frame period (1000000 ÷ frames,
// truncated); anything else (0 or less, above 1000, not a whole number, empty)
// gives 25 frames a second.
#include <string_view>

inline constexpr int kDefaultFramesPerSecond = 25;
inline constexpr int kDefaultFramePeriodUs = 40000;
inline constexpr int kMaxFramesPerSecond = 1000;

struct FrameRateChoice {
  int framesPerSecond;
  int periodUs;
};

FrameRateChoice FrameRateFromText(std::string_view text);
