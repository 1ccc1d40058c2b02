/*
 * Draws synthetic 24-bit bottom-up pictures and measures them. Every pixel access goes through
 * PixelOffset, which flips y and uses DibStride for the padded rows, so callers work in top-down
 * coordinates. MovingTestPicture paints the gradient, then the square, then the marker, each over
 * the last, so the marker wins where they overlap. AverageOfRegion and PictureSnr read pictures
 * back after encoding.
 */
#include "tests/support/test_pictures.h"

#include <cmath>

#include "platform/video_format.h"

namespace {

// Bytes from the start of a bottom-up picture to pixel (x, y), y = 0 the top row.
size_t PixelOffset(int width, int height, int x, int y) {
  // With height 480, y = 0 maps to buffer row 479, the last row in memory.
  return static_cast<size_t>(height - 1 - y) * DibStride(width, 24) + static_cast<size_t>(x) * 3;
}

}  // namespace

std::vector<uint8_t> MovingTestPicture(int width, int height, int frame) {
  std::vector<uint8_t> picture(DibImageBytes(Rgb24Format(width, height)));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = picture.data() + PixelOffset(width, height, x, y);
      // Integer division keeps blue in 60..179 and green in 40..179, below the square's 235 and
      // the marker's 255.
      p[0] = static_cast<uint8_t>(60 + 120 * x / width);   // blue
      p[1] = static_cast<uint8_t>(40 + 140 * y / height);  // green
      p[2] = 30;                                           // red
    }
  }
  // With height 480, the side is 80 pixels.
  const int side = height / 6;
  // With width 640 and side 80, the square moves 8 pixels per frame, modulo 560, so left + side
  // never exceeds the width. width − side must be positive for the modulo.
  const int left = (frame * 8) % (width - side);
  // With height 480 the top is 200 plus up to 117, so the square stays inside the rows.
  const int top = height / 2 - side / 2 + (frame * 3) % (height / 4);
  for (int y = top; y < top + side && y < height; ++y) {
    for (int x = left; x < left + side; ++x) {
      uint8_t* p = picture.data() + PixelOffset(width, height, x, y);
      p[0] = p[1] = p[2] = 235;
    }
  }
  // Clipped to the picture, so small pictures get a partial marker; red is p[2] in BGR order.
  for (int y = 0; y < kMarkerSize && y < height; ++y) {
    for (int x = 0; x < kMarkerSize && x < width; ++x) {
      uint8_t* p = picture.data() + PixelOffset(width, height, x, y);
      p[0] = 0;
      p[1] = 0;
      p[2] = 255;
    }
  }
  return picture;
}

AverageColour AverageOfRegion(const std::vector<uint8_t>& picture, int width, int height, int left, int top,
                              int size) {
  AverageColour average;
  int count = 0;
  // There is no bounds check, so the region must lie inside the picture.
  for (int y = top; y < top + size; ++y) {
    for (int x = left; x < left + size; ++x) {
      const uint8_t* p = picture.data() + PixelOffset(width, height, x, y);
      average.blue += p[0];
      average.green += p[1];
      average.red += p[2];
      ++count;
    }
  }
  // A size of zero or less leaves count at 0, and every average stays 0.
  if (count > 0) {
    average.blue /= count;
    average.green /= count;
    average.red /= count;
  }
  return average;
}

double PictureSnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  // Mismatched or empty buffers give 0 dB, which reads as the worst match.
  if (a.size() != b.size() || a.empty()) return 0;
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const double d = static_cast<double>(a[i]) - b[i];
    sum += d * d;
  }
  const double mse = sum / static_cast<double>(a.size());
  // Identical buffers give 99 instead of infinity; an MSE of 6.5 gives 10·log10(65025 / 6.5),
  // about 40 dB.
  return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}
