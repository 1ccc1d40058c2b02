/*
 * Maps between milliseconds and pixel offsets on the seek bar track and keeps SeekBarState
 * consistent. SetLength resets the end marker to the full span. SetPosition and SetEnd convert
 * their milliseconds to offsets against the stored length. Release turns a click x into an offset
 * and a clamped position.
 */
#include "widgets/seek_bar_geometry.h"

#include <algorithm>

int SeekBarOffsetForMs(std::int64_t ms, std::int64_t lengthMs) {
  if (lengthMs <= 0) return kSeekBarNoThumb;
  // Adding 0.5 before truncation rounds to the nearest pixel, e.g. a quarter of the length lands
  // on a quarter of the span, rounded.
  const double x = static_cast<double>(ms) / static_cast<double>(lengthMs) * kSeekBarSpan + 0.5;
  // Times before 0 or past the length clamp to the ends of the track.
  return static_cast<int>(std::clamp(x, 0.0, static_cast<double>(kSeekBarSpan)));
}

void SeekBarSetLength(SeekBarState& bar, std::int64_t lengthMs) {
  // A negative length is stored as 0; a positive length keeps the current thumb until the next
  // SetPosition.
  bar.lengthMs = std::max<std::int64_t>(lengthMs, 0);
  bar.endX = kSeekBarSpan;
  bar.endMs = bar.lengthMs;
  if (bar.lengthMs == 0) bar.thumbX = kSeekBarNoThumb;
}

void SeekBarSetPosition(SeekBarState& bar, std::int64_t ms) {
  bar.positionMs = ms;
  bar.thumbX = SeekBarOffsetForMs(ms, bar.lengthMs);
}

void SeekBarSetEnd(SeekBarState& bar, std::int64_t ms) {
  bar.endMs = ms;
  // With no length the end offset is left where it was and only the milliseconds are stored.
  if (bar.lengthMs > 0) bar.endX = SeekBarOffsetForMs(ms, bar.lengthMs);
}

bool SeekBarRelease(SeekBarState& bar, int x) {
  if (bar.locked || bar.lengthMs <= 0) return false;
  // x is in widget coordinates; a click before the track or past its end clamps to offset 0 or the
  // full span.
  const int offset = std::clamp(x - kSeekBarTrackStart, 0, kSeekBarSpan);
  const float fraction = static_cast<float>(offset) * kSeekBarPixelFactor;
  const double ms = static_cast<double>(fraction) * static_cast<double>(bar.lengthMs) + 0.5;
  bar.thumbX = offset;
  // The clamp keeps rounding at the far end from going past the length.
  bar.positionMs = std::clamp(static_cast<std::int64_t>(ms), std::int64_t{0}, bar.lengthMs);
  return true;
}
