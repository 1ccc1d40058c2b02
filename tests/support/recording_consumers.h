#pragma once
// Stand-ins for the movie composer, the lecture engine and the lecture
// recorder page that record every unit the players and sinks deliver.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "media/lecture_engine_input.h"
#include "media/lecture_movie_frame_input.h"
#include "media/movie_composer_input.h"

struct RecordedUnit {
  std::uint32_t timeMs = 0;
  std::uint32_t size = 0;
  std::vector<std::uint8_t> bytes;  // a copy when the recorder keeps bytes
};

// A thread-safe list of delivered units; closed once its producer is gone,
// after which every delivery counts as late.
class CUnitLog {
 public:
  explicit CUnitLog(bool keepBytes = false) : m_keepBytes(keepBytes) {}
  void Add(std::uint32_t timeMs, const std::uint8_t* data, std::uint32_t size);
  std::vector<RecordedUnit> Units() const;
  std::size_t Count() const;
  void Close() { m_closed = true; }
  int LateDeliveries() const { return m_late; }

 private:
  bool m_keepBytes;
  mutable std::mutex m_mutex;
  std::vector<RecordedUnit> m_units;
  std::atomic<bool> m_closed{false};
  std::atomic<int> m_late{0};
};

class CRecordingComposer : public IMovieComposerInput {
 public:
  explicit CRecordingComposer(bool keepBytes = false) : frames(false), sound(keepBytes), music(keepBytes) {}
  int OnVideoFrame(std::uint32_t timeMs, const std::uint8_t* frame, std::uint32_t size) override;
  int OnAudioBlock(std::uint32_t timeMs, const std::uint8_t* block, std::uint32_t size) override;
  int OnMusicBlock(std::uint32_t timeMs, const std::uint8_t* block, std::uint32_t size) override;
  void Close();

  CUnitLog frames;
  CUnitLog sound;
  CUnitLog music;
};

class CRecordingLectureEngine : public ILectureEngineInput {
 public:
  int OnMovieSoundBlock(std::uint32_t timeMs, const std::uint8_t* block, std::uint32_t size) override;
  int OnMusicBlock(std::uint32_t timeMs, const std::uint8_t* block, std::uint32_t size) override;
  void Close();

  CUnitLog movieSound;
  CUnitLog music;
};

class CRecordingLecturePage : public ILectureMovieFrameInput {
 public:
  void OnMovieFrame(std::uint32_t timeMs, const std::uint8_t* frame, std::uint32_t size) override;

  CUnitLog frames;
};
