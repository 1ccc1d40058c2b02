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

// The frame period a compressor's own time base is set from for a stream of
// this timing: the period of the frames a second its rate names (10^9 / rate,
// to the nearest microsecond; the header's period when the rate is 0). It is
// the header's period for every code but 1, whose header keeps 33367, the
// period readers know for 30 a second: timed by 33367 the pictures would
// claim 29.97 a second, just under the stream's 30000/1001, and players take
// the pictures' rate whenever it is not above the stream's.
uint32_t AviCompressorFramePeriod(const AviFrameRate& timing);

// The timing of a frame period: rate = 10^9 / period to the nearest integer
// (0 for a period of 0).
AviFrameRate AviFrameRateForPeriod(uint32_t microSecPerFrame);
