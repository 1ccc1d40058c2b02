/*
 * Pure arithmetic behind the transport panel: stepping a position and mapping between positions
 * and track pixels.
 */
#include "drovitong/panels/transport_math.h"

#include <algorithm>

std::int64_t TransportStep(EPreviewKind kind) { return kind == EPreviewKind::kMovieFile ? 100000000 : 40; }

std::int64_t TransportNext(EPreviewKind kind, std::int64_t position, std::int64_t length) {
  return std::clamp<std::int64_t>(position + TransportStep(kind), 0, std::max<std::int64_t>(length, 0));
}

std::int64_t TransportPrevious(EPreviewKind kind, std::int64_t position, std::int64_t length) {
  return std::clamp<std::int64_t>(position - TransportStep(kind), 0, std::max<std::int64_t>(length, 0));
}

int TransportMarkerX(std::int64_t position, std::int64_t length, int trackWidth) {
  const int span = trackWidth - 6;
  if (length <= 0 || span <= 0) return 0;
  const std::int64_t held = std::clamp<std::int64_t>(position, 0, length);
  // Example: position 500 of 1000 on a 106-pixel track gives span 100 and x 50; the clamp on
  // position keeps x within 0…span.
  return static_cast<int>(static_cast<double>(held) / static_cast<double>(length) * span);
}

bool TransportClickInside(int x, int trackWidth) { return x > 2 && x < trackWidth - 2; }

std::int64_t TransportPositionAtClick(int x, std::int64_t length, int trackWidth) {
  const int span = trackWidth - 4;
  if (length <= 0 || span <= 0) return 0;
  // Clicks left of 2 or past the span are held to 0 or 1; x 52 on a 104-pixel track with length
  // 1000 gives 500.
  const double share = std::clamp(static_cast<double>(x - 2) / span, 0.0, 1.0);
  return static_cast<std::int64_t>(share * static_cast<double>(length));
}
