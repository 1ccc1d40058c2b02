/*
 * Spreads a sync drift over a movie's frames and derives the rate written with a frame duration.
 */
#include "drovi/avi_tools/frame_duration_fix.h"

std::int64_t RateForFrameDuration(std::int64_t microSecPerFrame) {
  return microSecPerFrame > 0 ? 1000000000LL / microSecPerFrame : 0;
}

std::optional<FrameDurationFix> ComputeFrameDuration(std::int64_t fieldValue, std::uint32_t fileMicroSecPerFrame,
                                                     int frames, double driftSeconds) {
  if (frames <= 0 || fileMicroSecPerFrame == 0) return std::nullopt;
  // Example: 40000 µs over 4500 frames is 180 s; a drift of -0.5 s adds -111 (truncated from
  // -111.1), giving 39889 with rate 25069.
  const double fileSeconds = fileMicroSecPerFrame * 0.000001 * frames;
  const auto added = static_cast<std::int64_t>(driftSeconds / fileSeconds * fileMicroSecPerFrame);
  const std::int64_t duration = fieldValue + added;
  if (duration <= 0) return std::nullopt;
  return FrameDurationFix{duration, RateForFrameDuration(duration)};
}
