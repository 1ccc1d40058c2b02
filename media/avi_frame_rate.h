#pragma once
// Video timing of the movies the suite writes: the frame period in
// microseconds (avih dwMicroSecPerFrame) and the stream rate over a fixed
// scale of 1001, the rate being frames a second x 1000. The scale of 1001
// declares 0.1 % fewer frames a second than the period; the recording engines
// drop about one frame in a thousand to match, so both numbers stay as they are.
#include <cstdint>

inline constexpr uint32_t kAviRateScale = 1001;

struct AviFrameRate {
  uint32_t microSecPerFrame = 0;
  uint32_t rate = 0;  // over kAviRateScale

  bool operator==(const AviFrameRate&) const = default;
};

// The frame-rate modes of the lecture engine and the movie list:
// 0 25 fps, 1 30 fps, 2 20 fps, 3 12 fps, 4 8 fps, any other 4 fps.
AviFrameRate AviFrameRateForCode(int code);

// The timing of a frame period: rate = 10^9 / period to the nearest integer
// (0 for a period of 0).
AviFrameRate AviFrameRateForPeriod(uint32_t microSecPerFrame);
