#include "drovi/recording/movie_composer_speaker.h"

#include "media/pcm_block.h"

void CMovieComposerSpeaker::Play(const std::uint8_t* block, std::size_t size) {
  std::lock_guard lock(m_mutex);
  if (!m_tried) {
    m_tried = true;
    if (m_output.Open(kPcmSampleRate, kPcmChannels)) m_output.SetPaused(false);
  }
  if (!m_output.IsOpen() || block == nullptr || size == 0) return;
  if (m_output.QueuedBytes() + size > static_cast<std::size_t>(kPcmBytesPerSecond)) return;
  m_output.Queue(block, size & ~std::size_t{3});
}
