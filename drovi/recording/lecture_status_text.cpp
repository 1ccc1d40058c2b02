/*
 * Turns a count of 250 ms blocks into minutes, seconds and hundredths, then prints them as
 * zero-padded text followed by 초. Both text functions share Split, and only the hundredths form
 * can drop the space before the unit.
 */
#include "drovi/recording/lecture_status_text.h"

#include <cstdio>

namespace {

struct MinutesSeconds {
  int minutes;
  int seconds;
  int hundredths;
};

MinutesSeconds Split(int blocks) {
  // Block times are multiples of 0.25 s, so the fraction is exact: 7 blocks give 1.75 s, which is
  // 0 min, 1 s and 75 hundredths, or "000:01.75 초"; 1000 blocks give 250 s, or 4 min 10 s.
  const double t = blocks * 0.25;
  const int minutes = static_cast<int>(t / 60);
  const double inMinute = t - 60.0 * minutes;
  const int seconds = static_cast<int>(inMinute);
  // Hundredths are truncated, not rounded.
  return {minutes, seconds, static_cast<int>((inMinute - seconds) * 100)};
}

}  // namespace

std::string LectureBlockTime(int blocks) {
  const MinutesSeconds time = Split(blocks);
  char text[48];
  std::snprintf(text, sizeof text, "%03d:%02d 초", time.minutes, time.seconds);
  return text;
}

std::string LectureBlockTimeHundredths(int blocks, bool spaced) {
  const MinutesSeconds time = Split(blocks);
  char text[48];
  std::snprintf(text, sizeof text, spaced ? "%03d:%02d.%02d 초" : "%03d:%02d.%02d초", time.minutes, time.seconds,
                time.hundredths);
  return text;
}
