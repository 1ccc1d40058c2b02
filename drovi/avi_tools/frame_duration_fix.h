#pragma once
// The information dialog's frame-duration arithmetic: a movie whose sound
// drifts from its picture by some seconds over its length is retimed by
// spreading the drift over its frames.
#include <cstdint>
#include <optional>

struct FrameDurationFix {
  std::int64_t microSecPerFrame = 0;
  std::int64_t rate = 0;  // 10^9 / microSecPerFrame, truncated
};

// The field's value plus the drift in seconds spread over the counted frames
// at the file's frame duration (the added term truncated toward zero).
// Nothing when no frames were counted, the file's duration is 0, or the
// result would be 0 or less: the field then stays as it was.
std::optional<FrameDurationFix> ComputeFrameDuration(std::int64_t fieldValue, std::uint32_t fileMicroSecPerFrame,
                                                     int frames, double driftSeconds);

// The rate written with a frame duration: 10^9 / duration, truncated (0 for 0).
std::int64_t RateForFrameDuration(std::int64_t microSecPerFrame);

// The range the frame-duration field accepts.
inline constexpr std::int64_t kMinFrameDuration = 1;
inline constexpr std::int64_t kMaxFrameDuration = 100000000;
