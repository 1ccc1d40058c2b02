#pragma once
// The transport panel's arithmetic: steps of Next and Previous, the marker's
// place and a track click's position. Positions count frames for an object
// and 100 ns units for a movie file. A length of 0 or less never divides:
// the marker stays at the start and a click goes to 0.
#include <cstdint>

enum class EPreviewKind { kMovieFile, kVideoObject, kSequence };

// 40 frames, or 10 s in 100 ns units for a movie file.
std::int64_t TransportStep(EPreviewKind kind);
// position ± one step, held to 0 … length.
std::int64_t TransportNext(EPreviewKind kind, std::int64_t position, std::int64_t length);
std::int64_t TransportPrevious(EPreviewKind kind, std::int64_t position, std::int64_t length);

// The track's inner span is trackWidth − 6 pixels for the marker and
// trackWidth − 4 for clicks, 2 pixels in from the track's left.
int TransportMarkerX(std::int64_t position, std::int64_t length, int trackWidth);
// The position a click at x (track coordinates) sets; nothing outside the
// clickable span (left + 2, right − 2).
bool TransportClickInside(int x, int trackWidth);
std::int64_t TransportPositionAtClick(int x, std::int64_t length, int trackWidth);
