/*
 * Simulates a sound device whose queue empties at 192 bytes per millisecond of a virtual clock, so
 * player tests can watch queue depth and arrival times without real audio. Queue and QueuedBytes
 * first drain what the clock says has played since the last drain, then act. Clear empties the
 * count but leaves the drain mark alone. Each queued block is kept with its arrival time, and
 * Blocks copies them out under the mutex. The paused flag is only stored and read back; draining
 * goes on regardless.
 */
#pragma once
// A stand-in sound output that plays 192 bytes (1 ms of 48000 Hz stereo) per
// millisecond of a virtual clock and notes when each block came.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "droviplayer/qmv_sound_output.h"
#include "tests/support/virtual_clock.h"

class CDrainedOutput final : public IQmvSoundOutput {
 public:
  explicit CDrainedOutput(CVirtualClock& clock) : m_clock(clock) {}
  void Queue(const std::uint8_t* data, std::size_t length) override {
    std::lock_guard lock(m_mutex);
    Drain();
    m_queued += length;
    blocks.push_back({m_clock.NowMs(), std::vector<std::uint8_t>(data, data + length)});
  }
  std::size_t QueuedBytes() const override {
    std::lock_guard lock(m_mutex);
    Drain();
    return m_queued;
  }
  void Clear() override {
    std::lock_guard lock(m_mutex);
    m_queued = 0;
  }
  void SetPaused(bool paused) override { m_paused = paused; }
  bool Paused() const { return m_paused.load(); }
  void SetVolume(int) override {}

  struct Block {
    std::int64_t atMs;
    std::vector<std::uint8_t> pcm;
  };
  std::vector<Block> Blocks() const {
    std::lock_guard lock(m_mutex);
    return blocks;
  }

 private:
  void Drain() const {
    const std::int64_t now = m_clock.NowMs();
    // Example: 5 ms after the last drain, 5 × 192 = 960 bytes count as played.
    const std::size_t played = static_cast<std::size_t>((now - m_drainedAt) * 192);
    // The min keeps the unsigned count from wrapping below zero; time that passes with an empty
    // queue is lost, not banked for later blocks.
    m_queued -= std::min(m_queued, played);
    m_drainedAt = now;
  }

  CVirtualClock& m_clock;
  mutable std::mutex m_mutex;
  std::atomic<bool> m_paused{false};
  // Mutable because Drain changes it from the const QueuedBytes.
  mutable std::size_t m_queued = 0;
  mutable std::int64_t m_drainedAt = 0;
  std::vector<Block> blocks;
};

