/*
 * Scales a camera picture into the overlay's display buffer by nearest neighbour. CamDisplayBytes
 * sizes the display buffer, and ScaleCamPicture checks every size and length before it writes
 * anything. It then fills each display row from one source row, either copying the row whole or
 * picking pixels from it.
 */
#include "drovi/pages/cam_overlay_scaler.h"

#include <cstring>

#include "platform/video_format.h"

// The row length comes from DibStride, padded to four bytes as the header describes. For example,
// 161 pixels are 483 bytes, padded to 484.
size_t CamDisplayBytes(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  return static_cast<size_t>(DibStride(width, 24)) * static_cast<size_t>(height);
}

bool ScaleCamPicture(const uint8_t* source, size_t sourceLength, int sourceWidth, int sourceHeight,
                     uint8_t* display, size_t displayLength, int displayWidth, int displayHeight) {
  if (source == nullptr || display == nullptr || sourceWidth <= 0 || sourceHeight <= 0 || displayWidth <= 0 ||
      displayHeight <= 0)
    return false;
  // Source rows are packed with no padding, so the required length is simply width × 3 × height.
  const size_t sourceRow = static_cast<size_t>(sourceWidth) * 3;
  if (sourceLength < sourceRow * static_cast<size_t>(sourceHeight)) return false;
  if (displayLength < CamDisplayBytes(displayWidth, displayHeight)) return false;

  const size_t displayRow = DibStride(displayWidth, 24);
  for (int y = 0; y < displayHeight; ++y) {
    // The product is taken in 64 bits so that y × sourceHeight cannot overflow int. For example, y
    // = 5 from 240 rows to 120 reads source row 10.
    const int sourceY = static_cast<int>(static_cast<int64_t>(y) * sourceHeight / displayHeight);
    const uint8_t* in = source + static_cast<size_t>(sourceY) * sourceRow;
    uint8_t* out = display + static_cast<size_t>(y) * displayRow;
    // With equal widths the row is copied as it is, even when the heights differ. This stays in
    // bounds because the padded display row is never shorter than sourceRow.
    if (displayWidth == sourceWidth) {
      std::memcpy(out, in, sourceRow);
      continue;
    }
    for (int x = 0; x < displayWidth; ++x, out += 3) {
      // Each output pixel copies its three bytes unchanged, so BGR order is kept.
      const uint8_t* pixel = in + static_cast<size_t>(static_cast<int64_t>(x) * sourceWidth / displayWidth) * 3;
      out[0] = pixel[0];
      out[1] = pixel[1];
      out[2] = pixel[2];
    }
  }
  return true;
}
