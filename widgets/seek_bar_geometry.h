#pragma once
// The seek bar's arithmetic, kept apart from the widget. The bar is a 360 × 20
// track whose usable span is 345 pixels, starting 7 pixels in; positions are
// milliseconds of a movie of a given length. A length of 0 or less shows no
// thumb and never divides.
#include <cstdint>

inline constexpr int kSeekBarWidth = 360;
inline constexpr int kSeekBarHeight = 20;
inline constexpr int kSeekBarSpan = 345;       // pixels from position 0 to the length
inline constexpr int kSeekBarTrackStart = 7;   // the pixel of position 0
inline constexpr int kSeekBarNoThumb = -1;
// Pixels to milliseconds: 1/345 in single precision, as the bar always used it.
inline constexpr float kSeekBarPixelFactor = 0.0028985508f;

struct SeekBarState {
  int thumbX = kSeekBarNoThumb;  // thumb offset in pixels from the track start
  std::int64_t positionMs = 0;
  std::int64_t lengthMs = 0;
  int endX = 0;                  // end marker, pixels from the track start
  std::int64_t endMs = 0;
  bool locked = false;           // a release does nothing while set
};

// The pixel offset of ms: ms / length × 345 + 0.5, held to 0 … 345;
// kSeekBarNoThumb when length ≤ 0.
int SeekBarOffsetForMs(std::int64_t ms, std::int64_t lengthMs);

// The length: end marker at 345 and end value = length.
void SeekBarSetLength(SeekBarState& bar, std::int64_t lengthMs);
// The thumb follows the position.
void SeekBarSetPosition(SeekBarState& bar, std::int64_t ms);
// The end marker follows the end value.
void SeekBarSetEnd(SeekBarState& bar, std::int64_t ms);

// A left-button release at widget x: the thumb moves to x − 7 (held to the
// span) and the position becomes (x − 7) × factor × length + 0.5, held to
// 0 … length. False (nothing changes) while locked or without a length.
bool SeekBarRelease(SeekBarState& bar, int x);
