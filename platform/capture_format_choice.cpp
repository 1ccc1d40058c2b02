/*
 * Pure checks over capability lists: size ranges, frame byte counts, FFmpeg pixel names, and the
 * first-match format and device choices.
 */
#include "platform/capture_format_choice.h"

namespace {

bool InRange(int value, int minimum, int maximum, int step) {
  if (value < minimum || value > maximum) return false;
  // A step of 1 or less admits every value in range; otherwise the value must be whole steps from
  // the minimum: with minimum 16 and step 8, 640 passes and 642 fails.
  return step <= 1 || (value - minimum) % step == 0;
}

}  // namespace

bool CaptureCapability::Offers(int width, int height) const {
  return width > 0 && height > 0 && InRange(width, minWidth, maxWidth, stepWidth) &&
         InRange(height, minHeight, maxHeight, stepHeight);
}

size_t CaptureFrameFormat::FrameBytes() const {
  if (width <= 0 || height <= 0) return 0;
  const size_t rows = static_cast<size_t>(height);
  // An odd width rounds up to a whole four-byte group: width 3 gives 2 groups, 8 bytes a row.
  if (pixels == ECapturePixels::kYuyv) return static_cast<size_t>((width + 1) / 2) * 4 * rows;
  return static_cast<size_t>(width) * 3 * rows;
}

const char* CaptureFrameFormat::FfmpegPixelName() const {
  switch (pixels) {
    case ECapturePixels::kYuyv: return "yuyv422";
    case ECapturePixels::kBgr24: return "bgr24";
    case ECapturePixels::kRgb24: return "rgb24";
  }
  return "yuyv422";
}

bool UncompressedPixels(uint32_t pixelFormat, ECapturePixels* pixels) {
  ECapturePixels found;
  if (pixelFormat == kPixelYuyv) found = ECapturePixels::kYuyv;
  else if (pixelFormat == kPixelBgr24) found = ECapturePixels::kBgr24;
  else if (pixelFormat == kPixelRgb24) found = ECapturePixels::kRgb24;
  else return false;
  if (pixels != nullptr) *pixels = found;
  return true;
}

CaptureFormatDecision ChooseCaptureFormat(const std::vector<CaptureCapability>& capabilities, int width,
                                          int height) {
  CaptureFormatDecision decision;
  for (const CaptureCapability& capability : capabilities) {
    if (!capability.Offers(width, height)) continue;
    ECapturePixels pixels;
    if (UncompressedPixels(capability.pixelFormat, &pixels)) {
      decision.result = EFormatChoice::kChosen;
      decision.format = {pixels, width, height};
      return decision;
    }
    // Kept only until a later uncompressed match returns; with no offering capability the result
    // stays kNoSuchSize.
    decision.result = EFormatChoice::kCompressedOnly;
  }
  return decision;
}

int ChooseCaptureDevice(size_t deviceCount, int device) {
  // With one device, number 1 gives index 0 and number 2 gives -1.
  const size_t index = device == 1 ? 0 : 1;
  return index < deviceCount ? static_cast<int>(index) : -1;
}
