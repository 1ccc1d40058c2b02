#pragma once
// Picture sizes a movie can be recorded at. XviD takes only even widths and
// heights: the pages and dialogs that choose a recording size round odd sizes
// down to even with EvenRecordingSize, and the movie writer refuses odd ones.

struct RecordingSize {
  int width = 0;
  int height = 0;

  bool operator==(const RecordingSize&) const = default;
};

// An odd value one less (161 -> 160, 1 -> 0); even values stay. A negative
// value (a top-down picture's height) moves toward zero.
constexpr int RoundDownToEven(int value) { return value - value % 2; }

// Both sides rounded down to even.
constexpr RecordingSize EvenRecordingSize(int width, int height) {
  return RecordingSize{RoundDownToEven(width), RoundDownToEven(height)};
}

constexpr bool IsEvenRecordingSize(int width, int height) { return width % 2 == 0 && height % 2 == 0; }
