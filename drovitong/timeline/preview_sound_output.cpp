/*
 * Mixes the preview's sound sources into one SDL queue. AddSource opens the device on first use
 * and starts the feeder thread. FeedLoop pulls a block from each source under m_mutex, sums them
 * and queues the mix. RemoveSource drops a source and flushes the queue when none remain. m_mutex
 * guards the sources, the device and the error text, while the atomics let IsOpen, QueuedBytes and
 * BlocksQueued read without it.
 */
#include "drovitong/timeline/preview_sound_output.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "media/pcm_saturating_add.h"
#include "media/pcm_block.h"

CPreviewSoundOutput::CPreviewSoundOutput() : m_mix(kPcmBlockSamples, 0), m_block(kPcmBlockSamples, 0) {}

CPreviewSoundOutput::~CPreviewSoundOutput() {
  // The feeder is stopped and joined before the device closes, so FeedLoop never queues to a
  // closed device.
  if (m_feeder.joinable()) {
    m_feeder.request_stop();
    m_feeder.join();
  }
  m_device.Close();
}

bool CPreviewSoundOutput::AddSource(IPreviewSoundSource* source) {
  if (source == nullptr) return false;
  {
    std::lock_guard lock(m_mutex);
    if (!m_device.IsOpen()) {
      SDL_AudioSpec wanted{};
      wanted.freq = kPcmSampleRate;
      wanted.format = AUDIO_S16SYS;
      wanted.channels = kPcmChannels;
      wanted.samples = 1024;
      // On failure, Open's error text stays in m_error for LastError, and no feeder is started.
      if (!m_device.Open(/*capture=*/false, wanted, &m_error)) return false;
      m_error.clear();
      m_deviceId = m_device.Id();
      // The device is unpaused at once, so blocks play as they are queued.
      SDL_PauseAudioDevice(m_device.Id(), 0);
    }
    // Adding the same source again changes nothing.
    if (std::find(m_sources.begin(), m_sources.end(), source) == m_sources.end()) m_sources.push_back(source);
    if (!m_feeder.joinable()) m_feeder = std::jthread([this](std::stop_token stop) { FeedLoop(stop); });
  }
  // Wakes the feeder, whether it waits for a first source or sleeps on a full queue; a changed
  // source count ends its timed wait.
  m_wake.notify_all();
  return true;
}

void CPreviewSoundOutput::RemoveSource(IPreviewSoundSource* source) {
  std::lock_guard lock(m_mutex);
  const auto found = std::find(m_sources.begin(), m_sources.end(), source);
  if (found == m_sources.end()) return;
  m_sources.erase(found);
  if (m_sources.empty() && m_device.IsOpen()) SDL_ClearQueuedAudio(m_device.Id());
}

bool CPreviewSoundOutput::HasSource(IPreviewSoundSource* source) const {
  std::lock_guard lock(m_mutex);
  return std::find(m_sources.begin(), m_sources.end(), source) != m_sources.end();
}

std::size_t CPreviewSoundOutput::SourceCount() const {
  std::lock_guard lock(m_mutex);
  return m_sources.size();
}

bool CPreviewSoundOutput::IsOpen() const { return m_deviceId.load() != 0; }

std::string CPreviewSoundOutput::LastError() const {
  std::lock_guard lock(m_mutex);
  return m_error;
}

std::uint32_t CPreviewSoundOutput::QueuedBytes() const {
  const std::uint32_t id = m_deviceId.load();
  return id != 0 ? SDL_GetQueuedAudioSize(id) : 0;
}

void CPreviewSoundOutput::FeedLoop(std::stop_token stop) {
  constexpr std::uint32_t kRoom = kMaxQueuedBlocks * kPcmBlockBytes;
  std::unique_lock lock(m_mutex);
  while (!stop.stop_requested()) {
    if (m_sources.empty()) {
      m_wake.wait(lock, stop, [&] { return !m_sources.empty(); });
      continue;
    }
    const std::uint32_t queued = SDL_GetQueuedAudioSize(m_device.Id());
    // Example: with the queue full at four blocks, one more block is over the room by a whole
    // block, so the feeder waits one block's playing time, 250 ms; it never waits less than 1 ms.
    if (queued + kPcmBlockBytes > kRoom) {
      // Sleep until the device has played enough for one more block; a
      // change of the sources or a stop ends the sleep early.
      const auto wait = std::chrono::microseconds(
          std::max<std::int64_t>(1000, std::int64_t{queued + kPcmBlockBytes - kRoom} * 1000000 / kPcmBytesPerSecond));
      const std::size_t sources = m_sources.size();
      // The predicate ends the wait early when a source was added or removed, and the stop token
      // ends it on stop.
      m_wake.wait_for(lock, stop, wait, [&] { return m_sources.size() != sources; });
      continue;
    }
    // Cleared each round, so a queued block holds only this round's sum.
    std::fill(m_mix.begin(), m_mix.end(), std::int16_t{0});
    bool sounding = false;
    for (auto it = m_sources.begin(); it != m_sources.end();) {
      if ((*it)->FeedWaveBlock(m_block.data())) {
        AddPcmSaturating(reinterpret_cast<std::uint8_t*>(m_mix.data()), m_mix.size() * 2,
                         reinterpret_cast<const std::uint8_t*>(m_block.data()), m_block.size() * 2);
        sounding = true;
        ++it;
      } else {
        // A source that returns false is dropped without a flush, so its queued sound plays out.
        it = m_sources.erase(it);
      }
    }
    // Nothing is queued when no source sounded this round.
    if (sounding) {
      SDL_QueueAudio(m_device.Id(), m_mix.data(), kPcmBlockBytes);
      ++m_blocksQueued;
    }
  }
}
