/*
 * Writes and reads 24-bit DIB pictures in blue, green, red byte order, with rows bottom-up and
 * padded to DibStride. Both functions use the same row flip, so the map lists rows from the top.
 */
#include "tests/support/position_coded_pictures.h"

#include <cctype>

#include "platform/video_format.h"

namespace {

// Base-36: 10 becomes 'a', 35 'z'.
char Digit(int value) { return value < 10 ? static_cast<char>('0' + value) : static_cast<char>('a' + value - 10); }

}  // namespace

std::vector<uint8_t> PositionCodedPicture(int width, int height, char tag) {
  const uint32_t stride = DibStride(width, 24);
  std::vector<uint8_t> picture(static_cast<size_t>(stride) * height, 0);
  for (int y = 0; y < height; ++y) {
    // Row y from the top is stored at height − 1 − y, and each row's padding bytes stay zero.
    uint8_t* row = picture.data() + static_cast<size_t>(height - 1 - y) * stride;
    for (int x = 0; x < width; ++x) {
      row[3 * x] = static_cast<uint8_t>(x);
      row[3 * x + 1] = static_cast<uint8_t>(y);
      row[3 * x + 2] = static_cast<uint8_t>(tag);
    }
  }
  return picture;
}

std::string PixelSourceMap(std::span<const uint8_t> picture, int width, int height) {
  const uint32_t stride = DibStride(width, 24);
  std::string map;
  if (picture.size() < static_cast<size_t>(stride) * height) return "(picture too small)\n";
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = picture.data() + static_cast<size_t>(height - 1 - y) * stride;
    for (int x = 0; x < width; ++x) {
      const uint8_t blue = row[3 * x];
      const uint8_t green = row[3 * x + 1];
      const uint8_t red = row[3 * x + 2];
      if (x > 0) map += ' ';
      if (blue == 0 && green == 0 && red == 0) {
        map += "...";
      } else if (std::isupper(red) && blue < 36 && green < 36) {
        map += static_cast<char>(red);
        map += Digit(blue);
        map += Digit(green);
      } else {
        map += "???";
      }
    }
    map += '\n';
  }
  return map;
}

std::string MapToken(const std::string& map, int width, int x, int y) {
  // With width 3, pixel (1, 2) starts at 2 × 12 + 1 × 4 = 28. A position past the map's end gives
  // an empty string.
  const size_t line = static_cast<size_t>(width) * 4;  // three characters and a space or the line's end
  const size_t at = static_cast<size_t>(y) * line + static_cast<size_t>(x) * 4;
  return at + 3 <= map.size() ? map.substr(at, 3) : std::string();
}
