#pragma once
// Receives the sound of a playing graph buffer by buffer (the grabber sits
// between the decoder and the sound output), converts it to PCM blocks with
// the stretching converter and hands each block to its target by mode:
// 0 the movie composer's music input, 1 the lecture engine's music input,
// 2 the lecture engine's movie-sound input. A block carries the time in ms of
// the buffer that completed it. With the drop flag set every buffer is
// ignored.
#include <atomic>
#include <cstdint>

#include "media/lecture_engine_input.h"
#include "media/movie_composer_input.h"
#include "media/stretching_converter.h"
#include "platform/media_types.h"

class CAudioGrabberCallback : public ISampleGrabberCallback {
 public:
  enum Mode { kComposerMusic = 0, kLectureMusic = 1, kLectureMovieSound = 2 };

  void BufferCB(double sampleTime, const std::uint8_t* buffer, std::size_t length) override;

  // Records the grabbed format once (later ones are ignored) and sizes the
  // collection; false when it is not PCM this converter takes.
  bool SetFormat(const WaveFormat& format) { return m_converter.SetFormat(format); }
  const WaveFormat& Format() const { return m_converter.Format(); }

  void SetMode(int mode) { m_mode = mode; }
  int GetMode() const { return m_mode; }
  void SetDrop(bool drop) { m_drop = drop; }
  bool IsDropping() const { return m_drop; }
  void SetComposer(IMovieComposerInput* composer) { m_composer = composer; }
  void SetLectureEngine(ILectureEngineInput* engine) { m_lectureEngine = engine; }
  void SetBlockCount(int count) { m_blockCount = count; }
  int BlockCount() const { return m_blockCount; }
  bool HasFirstBuffer() const { return !m_firstBuffer; }

 private:
  void Deliver(std::uint32_t timeMs, const std::uint8_t* block, std::size_t size);

  CStretchingConverter m_converter;
  std::atomic<bool> m_drop{false};
  std::atomic<bool> m_firstBuffer{true};
  std::atomic<int> m_blockCount{0};
  std::atomic<int> m_mode{kComposerMusic};
  std::atomic<ILectureEngineInput*> m_lectureEngine{nullptr};
  std::atomic<IMovieComposerInput*> m_composer{nullptr};
};
