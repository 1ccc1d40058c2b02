/*
 * Works on each sound block in place. Mix blends in the last result as echo, scales the block to
 * the microphone level, then averages in a music block. CMovieComposerSoundOffset hands out its
 * pending block offset one incoming block at a time with a compare-and-swap loop.
 */
#include "drovi/recording/movie_composer_sound_mixer.h"

#include <algorithm>
#include <cstring>

#include "media/frame_record.h"
#include "media/pcm_block.h"

CMovieComposerSoundMixer::CMovieComposerSoundMixer() : m_micLevel(kPcmLevelFull), m_previous(kPcmBlockSamples, 0) {}

void CMovieComposerSoundMixer::SetMicLevel(int level) { m_micLevel = ClampPcmLevel(level); }

void CMovieComposerSoundMixer::Reset() { std::fill(m_previous.begin(), m_previous.end(), std::int16_t{0}); }

void CMovieComposerSoundMixer::Mix(CFrameRecord& block, const CFrameRecord* music) {
  if (block.Data() == nullptr) return;
  const std::size_t samples = block.Size() / 2;
  if (m_echo) {
    block.m_mixRatio = kEchoRatio;
    block.MixWithBuffer(m_previous);
    // A block larger than the stored one grows the echo source, so the whole result is kept for
    // the next block.
    if (m_previous.size() < samples) m_previous.resize(samples, 0);
    std::memcpy(m_previous.data(), block.Data(), samples * 2);
  }
  block.ScaleVolume(m_micLevel);
  block.m_level = m_micLevel;
  if (music == nullptr || music->Data() == nullptr) return;
  // The records' buffers come from new[] of bytes: copy through aligned
  // samples rather than reinterpreting them.
  std::vector<std::int16_t> sound(samples);
  std::memcpy(sound.data(), block.Data(), samples * 2);
  std::vector<std::int16_t> other(music->Size() / 2);
  std::memcpy(other.data(), music->Data(), other.size() * 2);
  // Only the samples both blocks hold are mixed; past the end of a shorter music block, the sound
  // keeps its scaled samples. For example, 5 and 7 give 2 + 3 = 5.
  MixMusicHalves(sound, other);
  std::memcpy(block.Data(), sound.data(), samples * 2);
  block.m_mixed = 1;
}

void CMovieComposerSoundMixer::MixMusicHalves(std::span<std::int16_t> sound, std::span<const std::int16_t> music) {
  const std::size_t count = std::min(sound.size(), music.size());
  for (std::size_t i = 0; i < count; ++i) {
    // Each half lies in -16384..16383, so the sum always fits 16 bits.
    sound[i] = static_cast<std::int16_t>(sound[i] / 2 + music[i] / 2);
  }
}

int CMovieComposerSoundOffset::Take() {
  int pending = m_pending.load();
  while (true) {
    if (pending == 0) return 0;
    const int next = pending < 0 ? pending + 1 : 0;
    // On failure compare_exchange_weak reloads pending and the loop retries. For example, -3
    // becomes -2 and returns -1, while 2 becomes 0 and returns 2.
    if (m_pending.compare_exchange_weak(pending, next)) return pending < 0 ? -1 : pending;
  }
}
