#pragma once
// Which capture format a camera is opened with, decided from the formats and
// frame sizes the device lists, in the device's own order. Pure: no device is
// touched here, so every rule is tested over plain lists.
//
// Only uncompressed pictures are taken: YUYV (4:2:2, converted to 24-bit RGB
// on every frame) and 24-bit RGB in either byte order. Among the formats that
// offer exactly the asked size, the first uncompressed one in the device's
// order wins, even when compressed formats (MJPEG, H.264) come before it, as
// they do on most webcams. Only when no uncompressed format offers the size
// is the camera refused.
#include <cstddef>
#include <cstdint>
#include <vector>

// The V4L2 pixel format codes (the first character in the lowest byte).
constexpr uint32_t CapturePixelCode(char a, char b, char c, char d) {
  return static_cast<uint32_t>(static_cast<uint8_t>(a)) |
         (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
         (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}
inline constexpr uint32_t kPixelYuyv = CapturePixelCode('Y', 'U', 'Y', 'V');
inline constexpr uint32_t kPixelBgr24 = CapturePixelCode('B', 'G', 'R', '3');
inline constexpr uint32_t kPixelRgb24 = CapturePixelCode('R', 'G', 'B', '3');
inline constexpr uint32_t kPixelMjpeg = CapturePixelCode('M', 'J', 'P', 'G');
inline constexpr uint32_t kPixelH264 = CapturePixelCode('H', '2', '6', '4');

// How the frames of a chosen format are laid out.
enum class ECapturePixels { kYuyv, kBgr24, kRgb24 };

// One format with the sizes it offers: a single size (minimum equal to
// maximum), or a range walked in steps (V4L2's stepwise and continuous sizes).
struct CaptureCapability {
  uint32_t pixelFormat = 0;
  int minWidth = 0, maxWidth = 0, stepWidth = 1;
  int minHeight = 0, maxHeight = 0, stepHeight = 1;

  static CaptureCapability Discrete(uint32_t pixelFormat, int width, int height) {
    return {pixelFormat, width, width, 1, height, height, 1};
  }
  bool Offers(int width, int height) const;
};

// What a capture is opened with.
struct CaptureFrameFormat {
  ECapturePixels pixels = ECapturePixels::kYuyv;
  int width = 0;
  int height = 0;

  // Bytes of one whole frame as the device delivers it: YUYV rows of whole
  // four-byte groups ((width + 1) / 2 of them), RGB rows of width × 3.
  size_t FrameBytes() const;
  // The name FFmpeg gives the pixel layout ("yuyv422", "bgr24", "rgb24").
  const char* FfmpegPixelName() const;
};

enum class EFormatChoice {
  kChosen,
  kNoSuchSize,       // no format offers the size at all
  kCompressedOnly,   // the size is offered only compressed (MJPEG, H.264, ...)
};

struct CaptureFormatDecision {
  EFormatChoice result = EFormatChoice::kNoSuchSize;
  CaptureFrameFormat format;  // valid when result is kChosen
};

// The uncompressed layout of a pixel format, or false for any other.
bool UncompressedPixels(uint32_t pixelFormat, ECapturePixels* pixels);

CaptureFormatDecision ChooseCaptureFormat(const std::vector<CaptureCapability>& capabilities, int width,
                                          int height);

// The index into a list of deviceCount devices that device number `device`
// names: 1 is the first device, any other number the second. -1 when that
// device does not exist.
int ChooseCaptureDevice(size_t deviceCount, int device);
