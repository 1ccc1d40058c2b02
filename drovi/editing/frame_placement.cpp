/*
 * Copies a frame into an output picture of its own size, centres it on black, or scales it by
 * nearest neighbour. Rows are addressed from the top through the DIB views. ScaleFrame takes its
 * source positions from RunningPositions.
 */
#include "drovi/editing/frame_placement.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "drovi/editing/running_positions.h"

void PlaceFrame(const DibPicture& output, const ConstDibPicture& frame) {
  if (output.bits == nullptr || frame.bits == nullptr) return;
  // Equal sides and stride allow a single copy of the whole buffer.
  if (output.width == frame.width && output.height == frame.height && output.stride == frame.stride) {
    std::memcpy(output.bits, frame.bits, output.Bytes());
    return;
  }
  // The whole output goes black first; frame rows are then copied over the middle.
  std::memset(output.bits, 0, output.Bytes());
  const int top = (output.height - frame.height) / 2;
  const int left = (output.width - frame.width) / 2;
  // The frame's columns and rows that land inside the output.
  const int firstColumn = std::max(0, -left);
  // An output 320 wide with a frame 400 wide gives left -40, columns 40..359 of the frame, written
  // to output columns 0..319.
  const int endColumn = std::min(frame.width, output.width - left);
  const int firstRow = std::max(0, -top);
  const int endRow = std::min(frame.height, output.height - top);
  // No column overlaps, so the output stays black.
  if (firstColumn >= endColumn) return;
  const size_t bytes = static_cast<size_t>(endColumn - firstColumn) * kDibPixelBytes;
  for (int r = firstRow; r < endRow; ++r) {
    std::memcpy(output.Row(top + r) + static_cast<size_t>(left + firstColumn) * kDibPixelBytes,
                frame.Row(r) + static_cast<size_t>(firstColumn) * kDibPixelBytes, bytes);
  }
}

void ScaleFrame(const DibPicture& output, const ConstDibPicture& frame) {
  if (output.bits == nullptr || frame.bits == nullptr) return;
  std::vector<int> columns;
  std::vector<int> rows;
  RunningPositions(frame.width, output.width, columns);
  RunningPositions(frame.height, output.height, rows);
  for (int y = 0; y < output.height; ++y) {
    // The min keeps a position that reaches the source's side on its last row or column, so
    // nothing past the frame is read.
    const uint8_t* from = frame.Row(std::min(rows[static_cast<size_t>(y)], frame.height - 1));
    uint8_t* to = output.Row(y);
    for (int x = 0; x < output.width; ++x) {
      const uint8_t* pixel =
          from + static_cast<size_t>(std::min(columns[static_cast<size_t>(x)], frame.width - 1)) * kDibPixelBytes;
      std::memcpy(to + static_cast<size_t>(x) * kDibPixelBytes, pixel, kDibPixelBytes);
    }
  }
}
