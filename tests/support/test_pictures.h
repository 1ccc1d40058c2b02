#pragma once
// Pictures for codec tests: 24-bit bottom-up BGR DIBs (rows padded to four
// bytes) with content a test can recognise after lossy compression.
#include <cstdint>
#include <vector>

// A moving scene: a soft gradient, a bright square that moves with the frame
// number, and a pure red marker square in the top-left corner (the last rows
// of the buffer, as the picture is bottom-up).
std::vector<uint8_t> MovingTestPicture(int width, int height, int frame);

// Blue, green, red averages of a square region given in screen coordinates
// (y = 0 is the top row).
struct AverageColour {
  double blue = 0, green = 0, red = 0;
};
AverageColour AverageOfRegion(const std::vector<uint8_t>& picture, int width, int height, int left, int top,
                              int size);

// Peak signal-to-noise ratio of b against a in dB (all bytes counted).
double PictureSnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

inline constexpr int kMarkerSize = 64;
