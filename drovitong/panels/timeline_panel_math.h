#pragma once
// The timeline panel's arithmetic, free of widgets. Times count quarter
// seconds, 8 pixels each from x 165; rows are 25 pixels high from y 51 at
// x 5, one object each from the first shown object on.
#include <optional>

inline constexpr int kTimelineBackground = 0x4B4B2E;
inline constexpr unsigned kTimelineLine = 0x0000FF;  // COLORREF: red
inline constexpr int kTimelineLineWidth = 2;
inline constexpr int kTimelineBarThickness = 20;    // both scroll bars
inline constexpr int kTimelineRowsTop = 51;
inline constexpr int kTimelineRowLeft = 5;
inline constexpr int kTimelineLineTop = 50;
inline constexpr int kTimelineNameWidth = 190;    // width the visible steps leave out
inline constexpr int kTimelinePageSteps = 120;

// The last visible step: first + (width − 190) ÷ 8, never before first (a
// panel narrower than 190 pixels shows the first step alone).
int TimelineLastStep(int first, int width);
// How many whole rows fit a panel height pixels high: rows stop above
// bottom − 25.
int TimelineVisibleRows(int height);
// The row drawn r rows below the first shown one starts at this y.
int TimelineRowY(int row);
// The object index a click at (x, y) of a width × height panel selects:
// rows span x 5 … width − 20 (right edge left out) from y 51, one per shown
// object; nothing outside them, below the last drawn row or past the last
// object.
std::optional<int> TimelineRowAt(int x, int y, int width, int height, int firstRow, int objectCount);
// The position line's left x, or nothing when the position lies outside
// first … last.
std::optional<int> TimelineLineX(int position, int first, int last);
// A horizontal position held to 0 … length.
int ClampTimelineStep(int step, int length);
