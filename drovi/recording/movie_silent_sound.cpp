/*
 * Implements the silent-sound relay. Video frames drive a block clock that sends zero-filled
 * blocks to the target ahead of each frame, while sound, music and end-of-stream calls go straight
 * to the target, with 1 returned when there is none.
 */
#include "drovi/recording/movie_silent_sound.h"

#include "media/pcm_block.h"

CMovieSilentSound::CMovieSilentSound(IMovieComposerInput* target)
    : m_target(target), m_silence(kPcmBlockBytes, std::uint8_t{0}) {}

int CMovieSilentSound::OnVideoFrame(std::uint32_t timeMs, const std::uint8_t* frame, std::uint32_t size) {
  IMovieComposerInput* target = m_target.load();
  if (target == nullptr) return 1;
  {
    std::lock_guard lock(m_mutex);
    if (!m_started) {
      m_started = true;
      m_firstMs = timeMs;
    }
    // Every quarter second the frame has reached gets its block first.
    while (timeMs >= m_firstMs && timeMs - m_firstMs >= static_cast<std::uint64_t>(m_blocks.load()) * kBlockMs) {
      const auto blockMs = static_cast<std::uint32_t>(m_firstMs + m_blocks.load() * kBlockMs);
      target->OnAudioBlock(blockMs, m_silence.data(), static_cast<std::uint32_t>(m_silence.size()));
      ++m_blocks;
    }
  }
  return target->OnVideoFrame(timeMs, frame, size);
}

int CMovieSilentSound::OnAudioBlock(std::uint32_t timeMs, const std::uint8_t* block, std::uint32_t size) {
  IMovieComposerInput* target = m_target.load();
  return target != nullptr ? target->OnAudioBlock(timeMs, block, size) : 1;
}

void CMovieSilentSound::OnEndOfStream() {
  if (IMovieComposerInput* target = m_target.load()) target->OnEndOfStream();
}

int CMovieSilentSound::OnMusicBlock(std::uint32_t timeMs, const std::uint8_t* block, std::uint32_t size) {
  IMovieComposerInput* target = m_target.load();
  return target != nullptr ? target->OnMusicBlock(timeMs, block, size) : 1;
}
