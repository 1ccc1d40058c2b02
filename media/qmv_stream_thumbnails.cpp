/*
 * Scales decoded pictures down to thumbnails and keeps them in a locked list; Snapshot returns a
 * copy, so the strip can draw without holding the lock.
 */
#include "media/qmv_stream_thumbnails.h"

#include <algorithm>
#include <cstring>

#include "platform/video_format.h"

std::vector<std::uint8_t> ScaleQmvThumbnail(std::span<const std::uint8_t> picture, int width, int height) {
  std::vector<std::uint8_t> out(kQmvThumbnailBytes, 0);
  const std::size_t stride = DibStride(width, 24);
  // Bad sizes or a picture shorter than its rows give an all-black thumbnail instead of a read
  // past the buffer.
  if (width <= 0 || height <= 0 || picture.size() < stride * static_cast<std::size_t>(height)) return out;
  const float rowStep = static_cast<float>(height) / kQmvThumbnailHeight;
  const float columnStep = static_cast<float>(width) / kQmvThumbnailWidth;
  float sourceRow = 0.0f;
  for (int i = 0; i < kQmvThumbnailHeight; ++i, sourceRow += rowStep) {
    // For 640 × 480 both steps are 8, so thumbnail row i takes source row 8i; the clamp keeps
    // float rounding from going past the last row.
    const int y = std::min(static_cast<int>(sourceRow), height - 1);
    const std::uint8_t* row = picture.data() + static_cast<std::size_t>(y) * stride;
    float sourceColumn = 0.0f;
    for (int j = 0; j < kQmvThumbnailWidth; ++j, sourceColumn += columnStep) {
      const int x = std::min(static_cast<int>(sourceColumn), width - 1);
      std::memcpy(out.data() + (static_cast<std::size_t>(i) * kQmvThumbnailWidth + j) * 3, row + x * 3, 3);
    }
  }
  return out;
}

void CQmvThumbnailList::Add(QmvThumbnail thumbnail) {
  std::lock_guard lock(m_mutex);
  m_items.push_back(std::move(thumbnail));
}

std::size_t CQmvThumbnailList::Count() const {
  std::lock_guard lock(m_mutex);
  return m_items.size();
}

std::vector<QmvThumbnail> CQmvThumbnailList::Snapshot() const {
  std::lock_guard lock(m_mutex);
  return m_items;
}
