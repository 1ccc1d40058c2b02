#pragma once
// The player's side of the QMV benches: a sound output that keeps nothing,
// and a player's first picture waited for with a deadline.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "droviplayer/qmv_player.h"
#include "droviplayer/qmv_sound_output.h"
#include "media/avi_video_decoder.h"
#include "platform/clock.h"

namespace qmv_bench {

class CNoSound final : public IQmvSoundOutput {
 public:
  void Queue(const std::uint8_t*, std::size_t) override {}
  std::size_t QueuedBytes() const override { return 0; }
  void Clear() override {}
  void SetPaused(bool) override {}
  void SetVolume(int) override {}
};

// Signalled by the player made from Parts() when it shows its first picture.
class CFirstPictureWatch {
 public:
  // A player's parts: the installed decoder, output for the sound, the
  // steady clock, and the first picture reported here.
  QmvPlayerParts Parts(IQmvSoundOutput& output) {
    QmvPlayerParts parts;
    parts.decoders = InstalledAviVideoDecoder();
    parts.output = &output;
    parts.clock = &SteadyClock();
    parts.events.firstPicture = [this] {
      std::lock_guard lock(m_mutex);
      m_first = true;
      m_shown.notify_all();
    };
    return parts;
  }

  // Whether the first picture came within the deadline.
  bool Wait(std::chrono::seconds deadline) {
    std::unique_lock lock(m_mutex);
    return m_shown.wait_for(lock, deadline, [&] { return m_first; });
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_shown;
  bool m_first = false;
};

}  // namespace qmv_bench
