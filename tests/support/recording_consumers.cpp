/*
 * Each consumer sends every delivery to its stream's CUnitLog and returns 1. Bytes are copied only
 * when that log keeps them. Close marks all of an object's logs closed; later deliveries are still
 * recorded but also counted as late.
 */
#include "tests/support/recording_consumers.h"

void CUnitLog::Add(std::uint32_t timeMs, const std::uint8_t* data, std::uint32_t size) {
  // The closed flag and late count are atomics, read and bumped before the mutex is taken.
  if (m_closed) ++m_late;
  RecordedUnit unit{timeMs, size, {}};
  if (m_keepBytes && data != nullptr) unit.bytes.assign(data, data + size);
  std::lock_guard lock(m_mutex);
  m_units.push_back(std::move(unit));
}

std::vector<RecordedUnit> CUnitLog::Units() const {
  std::lock_guard lock(m_mutex);
  return m_units;
}

std::size_t CUnitLog::Count() const {
  std::lock_guard lock(m_mutex);
  return m_units.size();
}

// The composer's frame log never keeps bytes, whatever keepBytes it was built with.
int CRecordingComposer::OnVideoFrame(std::uint32_t timeMs, const std::uint8_t* frame, std::uint32_t size) {
  frames.Add(timeMs, frame, size);
  return 1;
}

int CRecordingComposer::OnAudioBlock(std::uint32_t timeMs, const std::uint8_t* block, std::uint32_t size) {
  sound.Add(timeMs, block, size);
  return 1;
}

int CRecordingComposer::OnMusicBlock(std::uint32_t timeMs, const std::uint8_t* block, std::uint32_t size) {
  music.Add(timeMs, block, size);
  return 1;
}

void CRecordingComposer::Close() {
  frames.Close();
  sound.Close();
  music.Close();
}

int CRecordingLectureEngine::OnMovieSoundBlock(std::uint32_t timeMs, const std::uint8_t* block, std::uint32_t size) {
  movieSound.Add(timeMs, block, size);
  return 1;
}

int CRecordingLectureEngine::OnMusicBlock(std::uint32_t timeMs, const std::uint8_t* block, std::uint32_t size) {
  music.Add(timeMs, block, size);
  return 1;
}

void CRecordingLectureEngine::Close() {
  movieSound.Close();
  music.Close();
}

void CRecordingLecturePage::OnMovieFrame(std::uint32_t timeMs, const std::uint8_t* frame, std::uint32_t size) {
  frames.Add(timeMs, frame, size);
}
