#pragma once
// The lecture page's movie progress bar: a slider 338 pixels long whose
// position (range − value) is 338 − 338 × position ÷ duration. A movie of
// no known length leaves the bar at its start; positions past either end are
// held to the bar.
#include <algorithm>
#include <cstdint>

inline constexpr int kLectureProgressLength = 338;

inline int LectureProgressPos(std::int64_t positionMs, std::int64_t durationMs) {
  if (durationMs <= 0) return kLectureProgressLength;
  const std::int64_t done = kLectureProgressLength * std::clamp<std::int64_t>(positionMs, 0, durationMs) / durationMs;
  return kLectureProgressLength - static_cast<int>(done);
}
