#pragma once
// The sound of DroviTong's preview: every sounding timeline object feeds one
// shared output, which mixes their blocks (sums held to 16 bits) and plays
// the mix through an SDL device. A feeder thread of ours asks the sources for
// their blocks, never SDL's audio thread, and keeps at most four 250 ms
// blocks queued: it sleeps until the next block fits. The device opens when
// the first source is added, not before.
//
// Sources come and go from any thread. A source is called only on the
// feeder thread and never after RemoveSource returned; the feeder calls it
// while holding the output's lock, so a source must not add or remove
// sources from inside FeedWaveBlock, nor hold a lock of its own that
// FeedWaveBlock takes while it calls AddSource or RemoveSource.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl_audio_device.h"

class IPreviewSoundSource {
 public:
  virtual ~IPreviewSoundSource() = default;
  // Fills one PCM block (24000 samples of 48000 Hz stereo) with the next
  // sound; false when the source has no more or was stopped.
  virtual bool FeedWaveBlock(std::int16_t* block) = 0;
};

class CPreviewSoundOutput {
 public:
  static constexpr int kMaxQueuedBlocks = 4;

  CPreviewSoundOutput();
  ~CPreviewSoundOutput();
  CPreviewSoundOutput(const CPreviewSoundOutput&) = delete;
  CPreviewSoundOutput& operator=(const CPreviewSoundOutput&) = delete;

  // Adds a source (once; adding it again changes nothing). The first call
  // opens the device and starts the feeder; false (LastError) when there is
  // no device.
  bool AddSource(IPreviewSoundSource* source);
  // Takes a source out. Taking out the last one also drops the sound still
  // queued, so a stopped preview falls silent at once; a source that ends by
  // itself leaves its queued sound to play out.
  void RemoveSource(IPreviewSoundSource* source);
  bool HasSource(IPreviewSoundSource* source) const;
  std::size_t SourceCount() const;

  bool IsOpen() const;
  std::string LastError() const;
  // Bytes waiting in the device's queue.
  std::uint32_t QueuedBytes() const;
  // Mixed blocks queued since the device opened.
  std::uint64_t BlocksQueued() const { return m_blocksQueued.load(); }

 private:
  void FeedLoop(std::stop_token stop);

  mutable std::mutex m_mutex;
  std::condition_variable_any m_wake;
  std::vector<IPreviewSoundSource*> m_sources;
  CSdlAudioDevice m_device;
  std::atomic<std::uint32_t> m_deviceId{0};
  std::string m_error;
  std::vector<std::int16_t> m_mix;
  std::vector<std::int16_t> m_block;
  std::atomic<std::uint64_t> m_blocksQueued{0};
  std::jthread m_feeder;  // last: stopped and joined before the rest goes
};
