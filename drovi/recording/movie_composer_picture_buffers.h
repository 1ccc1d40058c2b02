#pragma once
// The picture buffers a recording's frames travel in, kept for reuse: the
// compressor gives each frame's buffer back once it has compressed it and a
// later frame is composed into it, so that a recording neither allocates nor
// has the system map in a new picture for every frame. Any thread.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

class CMovieComposerPictureBuffers {
 public:
  // Spent buffers kept at most; more are freed.
  static constexpr std::size_t kKept = 4;

  // A buffer of bytes bytes, its content left for the caller to overwrite:
  // a kept one of that size, else a new one.
  std::vector<std::uint8_t> Take(std::size_t bytes);
  // Keeps a spent buffer for a later Take.
  void Give(std::vector<std::uint8_t> spent);
  // Frees every kept buffer.
  void Clear();

 private:
  std::mutex m_mutex;
  std::vector<std::vector<std::uint8_t>> m_kept;
};
