/*
 * Formats ruler times and converts between quarter-second times and ruler x positions.
 */
#include "drovitong/panels/time_ruler_math.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::string FormatRulerTime(int quarters) {
  const int minutes = quarters / 240;
  char text[32];
  // With 240 quarters a minute, 250 quarters give 1 minute, 62 − 60 = 2 seconds and 2 × 25 = 50
  // hundredths: "001:02:50".
  std::snprintf(text, sizeof text, "%03d:%02d:%02d", minutes, quarters / 4 - minutes * 60, (quarters % 4) * 25);
  return text;
}

std::string FormatRulerLabel(int quarters) {
  const int minutes = quarters / 240;
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", minutes, quarters / 4 - minutes * 60);
  return text;
}

int RulerMarkX(int quarters, int offset) { return kRulerStripLeft + kRulerPixelsPerQuarter * (quarters - offset); }

std::optional<int> RulerTimeAtClick(int x, int offset, int length) {
  if (x < kRulerClickLeft) return std::nullopt;
  // Clicks between x 160 and 165 go negative: x 161 gives −0.5, which lround takes to −1, and the
  // clamp then holds offset 0 at 0.
  const int steps = static_cast<int>(std::lround(static_cast<double>(x - kRulerStripLeft) / kRulerPixelsPerQuarter));
  return std::clamp(steps + offset, 0, std::max(length, 0));
}
