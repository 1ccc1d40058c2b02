/*
 * Validates a decoded header against fixed bounds and turns its microseconds-per-frame word into
 * the player's rates: frames a second, clock milliseconds, seconds per sound chunk and the frame
 * that matches a chunk. Thumbnail spacing, labels and volume in hundredths of a decibel are pure
 * functions of their arguments.
 */
#include "media/qmv_stream_header.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/video_format.h"

namespace {
constexpr std::uint32_t kMinMicrosPerFrame = 1000;
constexpr std::uint32_t kMaxMicrosPerFrame = 10000000;
constexpr std::uint32_t kMaxSide = 4096;
constexpr std::int64_t kMaxThumbnailDivisor = 1001;
constexpr int kSilentHundredthsOfDb = -10000;
}  // namespace

std::optional<QmvHeader> ParseQmvHeader(std::span<const std::uint8_t> bytes, QmvStart start) {
  std::optional<QmvHeader> header = DecodeQmvHeader(bytes);
  if (!header) return std::nullopt;
  if (header->microSecPerFrame < kMinMicrosPerFrame || header->microSecPerFrame > kMaxMicrosPerFrame)
    return std::nullopt;
  if (header->width < 1 || header->width > kMaxSide || header->height < 1 || header->height > kMaxSide)
    return std::nullopt;
  // A local start accepts such a length: 0 leaves the walk unbounded, and any other short length
  // makes CQmvWalker report damage at its first step.
  if (start == QmvStart::kWeb && header->totalLength < kQmvHeaderBytes) return std::nullopt;
  return header;
}

std::uint32_t QmvFrameBytes(const QmvHeader& header) {
  return DibImageBytes(Rgb24Format(static_cast<std::int32_t>(header.width), static_cast<std::int32_t>(header.height)));
}

std::uint32_t QmvMaxVideoBytes(const QmvHeader& header) { return 2 * QmvFrameBytes(header); }

int QmvFramesPerSecond(std::uint32_t microsPerFrame) {
  return microsPerFrame == 0 ? 0 : static_cast<int>(1000000 / microsPerFrame);
}

double QmvMsPerFrame(std::uint32_t microsPerFrame) {
  // For example P = 33367 gives 29 frames a second, so the factor is 0.976 and the clock uses
  // 33.367 × 0.976 ≈ 32.566 ms.
  const double factor = QmvFramesPerSecond(microsPerFrame) == 29 ? 0.976 : 0.977;
  return microsPerFrame * 0.001 * factor;
}

std::int64_t QmvFrameDueMs(std::int64_t k, double msPerFrame) {
  return static_cast<std::int64_t>(static_cast<double>(k) * msPerFrame);
}

double QmvSecondsPerChunk(std::uint32_t microsPerFrame) {
  const int fps = QmvFramesPerSecond(microsPerFrame);
  if (fps == 30) return 0.24972;
  if (fps < 26) return 0.24973;
  return 0.24995;
}

std::uint32_t QmvFrameForChunk(std::uint32_t microsPerFrame, std::uint32_t chunkNumber) {
  if (microsPerFrame == 0) return 0;
  // For P = 40000 (25 fps) and chunk 4: 0.24973 × 4 / 0.04 = 24.97, truncated to frame 24.
  const double frame = QmvSecondsPerChunk(microsPerFrame) * chunkNumber / (microsPerFrame * 0.000001);
  return static_cast<std::uint32_t>(frame);
}

std::uint32_t QmvThumbnailInterval(std::uint32_t frames, std::int64_t subnail) {
  const std::int64_t divisor = std::clamp<std::int64_t>(subnail + 1, 1, kMaxThumbnailDivisor);
  // For 1000 frames and subnail 9 the interval is 100; a negative subnail counts as divisor 1, and
  // 5 frames with subnail 9 still give 1.
  return std::max<std::uint32_t>(1, static_cast<std::uint32_t>(frames / divisor));
}

std::string QmvThumbnailLabel(std::uint32_t soundCount) {
  // A chunk count of 241 gives 60 seconds, shown as 001:00.
  const int seconds = static_cast<int>(soundCount * 0.24973);
  char text[32];
  std::snprintf(text, sizeof text, "%03d:%02d", seconds / 60, seconds % 60);
  return text;
}

int QmvVolumeHundredthsOfDb(std::uint32_t volume) {
  if (volume == 0) return kSilentHundredthsOfDb;
  const double level = std::min<std::uint32_t>(volume, 0xFFFF) / 65535.0;
  // Volume 0x8000 gives about −602; 0xFFFF and above give 0, and very small volumes stop at
  // −10000.
  return std::max(kSilentHundredthsOfDb, static_cast<int>(std::lround(2000.0 * std::log10(level))));
}
