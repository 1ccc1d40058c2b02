#pragma once
// Small pictures of a web movie for the player's strip: 80 × 60 pixels,
// 24 bits, bottom-up rows, each with the sound chunk count at which it was
// taken and its "mmm:ss" label. The walking thread appends; the strip reads
// under the same lock.
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

inline constexpr int kQmvThumbnailWidth = 80;
inline constexpr int kQmvThumbnailHeight = 60;
inline constexpr std::size_t kQmvThumbnailBytes = kQmvThumbnailWidth * kQmvThumbnailHeight * 3;

struct QmvThumbnail {
  std::uint32_t soundCount = 0;
  std::vector<std::uint8_t> pixels;  // kQmvThumbnailBytes
  std::string label;
};

// Nearest-neighbour scaling of a 24-bit bottom-up picture (rows padded to
// four bytes) to 80 × 60; the steps are accumulated in single precision.
std::vector<std::uint8_t> ScaleQmvThumbnail(std::span<const std::uint8_t> picture, int width, int height);

class CQmvThumbnailList {
 public:
  void Add(QmvThumbnail thumbnail);
  std::size_t Count() const;
  std::vector<QmvThumbnail> Snapshot() const;

 private:
  mutable std::mutex m_mutex;
  std::vector<QmvThumbnail> m_items;
};
