#pragma once
// The running counters of a lecture recording as the lecture page shows them:
// each text with its place on the page's status panel (client coordinates).
// Block counts become times at 250 ms a block.
#include <string>
#include <vector>

struct LectureStatusText {
  int x = 0;
  int y = 0;
  std::string text;

  bool operator==(const LectureStatusText&) const = default;
};

// The page's background behind the texts: RGB(174, 201, 194).
inline constexpr unsigned kLectureStatusBackground = 0xAEC9C2;

// "%03d:%02d 초": minutes and seconds of blocks × 0.25 s.
std::string LectureBlockTime(int blocks);
// "%03d:%02d.%02d 초" with hundredths; without the space before "초" when
// spaced is false (the writer's block counter).
std::string LectureBlockTimeHundredths(int blocks, bool spaced = true);
