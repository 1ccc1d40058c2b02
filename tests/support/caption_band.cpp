/*
 * Counts pixels near one colour within a band of rows of a packed RGB24 picture: three bytes a
 * pixel, rows width * 3 bytes apart with no padding.
 */
#include "tests/support/caption_band.h"

#include <algorithm>
#include <cstdlib>

int CountPixelsOfColour(std::span<const std::uint8_t> rgb24, int width, int height, int top, int rows,
                        SRgbColour colour, int tolerance) {
  // The band is clamped to rows [0, height), so a band running off either edge counts only its
  // visible rows.
  const int first = std::max(top, 0);
  const int end = std::min(top + rows, height);
  const auto near = [&](std::uint8_t value, std::uint8_t wanted) { return std::abs(value - wanted) <= tolerance; };
  int count = 0;
  for (int y = first; y < end; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
      // A buffer shorter than width * height * 3 bytes ends the count early, without reading past
      // its end.
      if (at + 2 >= rgb24.size()) return count;
      if (near(rgb24[at], colour.red) && near(rgb24[at + 1], colour.green) && near(rgb24[at + 2], colour.blue)) ++count;
    }
  }
  return count;
}
