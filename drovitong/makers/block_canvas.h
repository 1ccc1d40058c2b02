#pragma once
// The W × H picture a block is saved through, in the frame form (bottom-up
// BGR rows, no padding), black when made. Each picture is drawn at its top-
// left corner at its own size and cut to the block; the canvas is not cleared
// between pictures, so a smaller picture keeps, outside its own area, what
// the one before it left there.
#include <cstdint>
#include <span>
#include <vector>

class CBlockCanvas {
 public:
  // Sides must be positive and fit in memory (FrameFormBytes).
  CBlockCanvas(std::int32_t width, std::int32_t height);

  // pixels: width × height × 3 bytes in the frame form.
  void Draw(std::int32_t width, std::int32_t height, std::span<const std::uint8_t> pixels);

  std::int32_t Width() const { return m_width; }
  std::int32_t Height() const { return m_height; }
  std::span<const std::uint8_t> Pixels() const { return m_pixels; }

 private:
  std::int32_t m_width;
  std::int32_t m_height;
  std::vector<std::uint8_t> m_pixels;
};
