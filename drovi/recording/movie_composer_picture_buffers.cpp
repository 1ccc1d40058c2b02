/*
 * Keeps up to four spent pictures behind a mutex. Take hands out the first one of the asked size
 * that no other QImage shares, and lets go of any kept picture of another size.
 */
#include "drovi/recording/movie_composer_picture_buffers.h"

#include <utility>

QImage CMovieComposerPictureBuffers::Take(int width, int height) {
  QImage picture;
  std::vector<QImage> stale;
  {
    std::lock_guard lock(m_mutex);
    for (auto it = m_kept.begin(); it != m_kept.end();) {
      if (it->size() != QSize(width, height)) {
        // Left by a picture since resized.
        stale.push_back(std::move(*it));
        it = m_kept.erase(it);
      } else if (picture.isNull() && it->isDetached()) {
        picture = std::move(*it);
        it = m_kept.erase(it);
      } else {
        ++it;  // the display still shows it
      }
    }
  }
  return picture;
}

void CMovieComposerPictureBuffers::Give(QImage spent) {
  if (spent.isNull()) return;
  std::lock_guard lock(m_mutex);
  if (m_kept.size() < kKept) m_kept.push_back(std::move(spent));
}

void CMovieComposerPictureBuffers::Clear() {
  std::vector<QImage> kept;
  std::lock_guard lock(m_mutex);
  kept.swap(m_kept);
}
