#include "drovi/recording/movie_composer_picture_buffers.h"

#include <utility>

std::vector<std::uint8_t> CMovieComposerPictureBuffers::Take(std::size_t bytes) {
  std::vector<std::uint8_t> buffer;
  std::vector<std::vector<std::uint8_t>> stale;
  {
    std::lock_guard lock(m_mutex);
    while (!m_kept.empty() && buffer.empty()) {
      std::vector<std::uint8_t>& last = m_kept.back();
      // Buffers of another size were left by a picture since resized.
      if (last.size() == bytes) {
        buffer = std::move(last);
      } else {
        stale.push_back(std::move(last));
      }
      m_kept.pop_back();
    }
  }
  if (buffer.empty()) buffer.resize(bytes);
  return buffer;
}

void CMovieComposerPictureBuffers::Give(std::vector<std::uint8_t> spent) {
  if (spent.empty()) return;
  std::lock_guard lock(m_mutex);
  if (m_kept.size() < kKept) m_kept.push_back(std::move(spent));
}

void CMovieComposerPictureBuffers::Clear() {
  std::vector<std::vector<std::uint8_t>> kept;
  std::lock_guard lock(m_mutex);
  kept.swap(m_kept);
}
