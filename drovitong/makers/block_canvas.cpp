/*
 * Copies a bottom-up picture row by row into the canvas's top-left corner, cutting its width and
 * height to the canvas.
 */
#include "drovitong/makers/block_canvas.h"

#include <algorithm>
#include <cstring>

#include "drovitong/timeline/frame_form.h"

CBlockCanvas::CBlockCanvas(std::int32_t width, std::int32_t height)
    : m_width(width), m_height(height), m_pixels(FrameFormBytes(width, height), 0) {}

void CBlockCanvas::Draw(std::int32_t width, std::int32_t height, std::span<const std::uint8_t> pixels) {
  // A non-positive side, a pixel count that does not match the sides, or an empty canvas leaves
  // the canvas unchanged.
  if (width <= 0 || height <= 0 || pixels.size() != FrameFormBytes(width, height) || m_pixels.empty()) return;
  const std::int32_t rows = std::min(height, m_height);
  const std::size_t rowBytes = static_cast<std::size_t>(std::min(width, m_width)) * 3;
  // Row y from the top is row height − 1 − y of a bottom-up picture.
  for (std::int32_t y = 0; y < rows; ++y) {
    // E.g. a 2-row picture on a 4-row canvas: y=0 copies source row 1 to canvas row 3, y=1 source
    // row 0 to canvas row 2.
    const std::uint8_t* from = pixels.data() + static_cast<std::size_t>(height - 1 - y) * width * 3;
    std::uint8_t* to = m_pixels.data() + static_cast<std::size_t>(m_height - 1 - y) * m_width * 3;
    std::memcpy(to, from, rowBytes);
  }
}
