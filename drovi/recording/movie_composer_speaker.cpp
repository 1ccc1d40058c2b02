/*
 * Estimates the device's backlog from the wall time since it opened, and queues a block only while
 * less than a second of sound is waiting.
 */
#include "drovi/recording/movie_composer_speaker.h"

#include <algorithm>

#include "media/pcm_block.h"
#include "platform/clock.h"

CMovieComposerSpeaker::CMovieComposerSpeaker() {
  if (m_output.Open(kPcmSampleRate, kPcmChannels)) m_output.SetPaused(false);
  m_openedMs = SteadyMillis();
}

void CMovieComposerSpeaker::Play(const std::uint8_t* block, std::size_t size) {
  std::lock_guard lock(m_mutex);
  if (!m_output.IsOpen() || block == nullptr || size == 0) return;
  // For example, 500 ms after opening counts as 96000 bytes played.
  const std::int64_t playedBytes = (SteadyMillis() - m_openedMs) * kPcmBytesPerSecond / 1000;
  // The device starts anew whenever it ran dry.
  m_queuedBytes = std::max(m_queuedBytes, playedBytes);
  const std::int64_t waiting = m_queuedBytes - playedBytes;
  if (waiting + static_cast<std::int64_t>(size) > kPcmBytesPerSecond) return;
  // Rounded down to whole 4-byte stereo sample frames.
  const std::size_t bytes = size & ~std::size_t{3};
  m_output.Queue(block, bytes);
  m_queuedBytes += static_cast<std::int64_t>(bytes);
}
