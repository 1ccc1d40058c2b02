#pragma once
// Captions in decoded pictures: how many pixels of a stretch of rows of a
// top-down RGB24 picture (as the ffmpeg command decodes it) carry a caption's
// colour, so a test can tell whether a caption band was drawn where and when
// it belongs.
#include <cstdint>
#include <span>

struct SRgbColour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

// Pixels of rows [top, top + rows) whose three channels each lie within
// tolerance of colour. Rows outside the picture are left out.
int CountPixelsOfColour(std::span<const std::uint8_t> rgb24, int width, int height, int top, int rows,
                        SRgbColour colour, int tolerance);
