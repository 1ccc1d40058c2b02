#pragma once
// The moving gradient the benches write as a movie's pictures.
#include <cstddef>
#include <cstdint>
#include <vector>

// Paints frame `frame` of the gradient into picture, width × height RGB24
// pixels, top row first: red moves right with the frames, green grows down.
inline void PaintGradientPicture(std::vector<std::uint8_t>& picture, int width, int height, int frame) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = picture.data() + (static_cast<std::size_t>(y) * width + x) * 3;
      p[0] = static_cast<std::uint8_t>((x + frame * 4) * 200 / width);
      p[1] = static_cast<std::uint8_t>(y * 200 / height);
      p[2] = static_cast<std::uint8_t>(60 + frame % 100);
    }
}
