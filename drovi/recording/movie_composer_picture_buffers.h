#pragma once
// The pictures a recording's frames are composed into, kept for reuse: the
// compressor gives each frame's picture back once it has compressed it, and
// a later frame is composed into it once nobody else (the display) holds a
// copy, so that a recording neither allocates nor has the system map in a new
// picture for every frame. Any thread.
#include <QImage>

#include <cstddef>
#include <mutex>
#include <vector>

class CMovieComposerPictureBuffers {
 public:
  // Pictures kept at most; more are let go.
  static constexpr std::size_t kKept = 4;

  // A kept picture of that size that nobody else holds, its pixels left for
  // the caller to overwrite; null when there is none.
  QImage Take(int width, int height);
  // Keeps a spent picture for a later Take.
  void Give(QImage spent);
  // Lets every kept picture go.
  void Clear();

 private:
  std::mutex m_mutex;
  std::vector<QImage> m_kept;
};
