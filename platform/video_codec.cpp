/*
 * Dispatches codec requests by FOURCC; XviD is the only handler answered, and any other code gets
 * nothing, 0 or a null pointer.
 */
#include "platform/video_codec.h"

#include <algorithm>
#include <cmath>

#include "platform/xvid_codec.h"

std::vector<VideoCodecInfo> InstalledVideoCodecs() { return {XvidCodecInfo()}; }

std::optional<VideoCodecInfo> FindVideoCodec(uint32_t handler) {
  for (const VideoCodecInfo& info : InstalledVideoCodecs()) {
    if (info.handler == handler) return info;
  }
  return std::nullopt;
}

uint32_t DefaultVideoBitRate(int32_t width, int32_t height, uint32_t framePeriodUs) {
  // About 0.195 bits per pixel: 1.5e6 / (640 × 480 × 25). For 1280 × 720 at a 40000 µs period,
  // 921600 pixels × 25 is 23,040,000 a second, three times the reference, giving 4,500,000 bits a
  // second. A period of 0 counts as 25 frames a second, abs keeps a negative height from making
  // the rate negative, and the result stays between 64 kbit/s and 50 Mbit/s.
  constexpr double kBitsPerPixel = 1500000.0 / (640.0 * 480.0 * 25.0);
  if (framePeriodUs == 0) framePeriodUs = 40000;
  const double pixelsPerSecond = std::abs(static_cast<double>(width) * height) * 1e6 / framePeriodUs;
  return static_cast<uint32_t>(std::clamp(pixelsPerSecond * kBitsPerPixel, 64000.0, 50000000.0));
}

std::optional<BitmapInfoHeader> CompressedVideoFormat(uint32_t handler, const BitmapInfoHeader& input) {
  if (handler == kFourCCXvid) return XvidCompressedFormat(input);
  return std::nullopt;
}

uint32_t MaxCompressedVideoSize(uint32_t handler, const BitmapInfoHeader& input) {
  if (handler == kFourCCXvid) return XvidMaxChunkSize(input);
  return 0;
}

std::unique_ptr<IVideoCompressor> StartVideoCompressor(uint32_t handler, const BitmapInfoHeader& input,
                                                       const VideoSequenceSettings& settings) {
  if (handler == kFourCCXvid) return StartXvidCompressor(input, settings);
  return nullptr;
}

std::unique_ptr<IVideoDecompressor> StartVideoDecompressor(uint32_t handler, const BitmapInfoHeader& compressed,
                                                           const BitmapInfoHeader& raw) {
  if (handler == kFourCCXvid) return StartXvidDecompressor(compressed, raw);
  return nullptr;
}
