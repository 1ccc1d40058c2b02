#pragma once
// The time ruler's arithmetic. Times count quarter seconds; the strip starts
// 165 pixels in, 8 pixels a quarter second, from the scroll offset.
#include <optional>
#include <string>

inline constexpr int kRulerStripLeft = 165;
inline constexpr int kRulerPixelsPerQuarter = 8;
inline constexpr int kRulerClickLeft = 160;

// "%03d:%02d:%02d": minutes, seconds and hundredths of a time.
std::string FormatRulerTime(int quarters);
// "%02d:%02d": minutes and seconds, the strip's labels.
std::string FormatRulerLabel(int quarters);
// Where the mark of a time stands.
int RulerMarkX(int quarters, int offset);
// The time a click at x sets: the nearest mark, held to 0 … length. Nothing
// for a click left of the strip's margin.
std::optional<int> RulerTimeAtClick(int x, int offset, int length);
