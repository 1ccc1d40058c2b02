#pragma once
// The composer's speaker output: 48000 Hz 16-bit stereo through SDL, opened
// when the composer is made (on the page's thread; without a device there is
// no speaker sound). The device plays at 192000 bytes a second from the
// moment it opens; what it has not yet played is reckoned from that, and a
// block that would leave more than a second waiting is left out, so blocks
// that arrive faster than real time never make the device queue grow.
#include <cstdint>
#include <mutex>

#include "drovi/recording/movie_composer_events.h"
#include "platform/sdl_audio_output.h"

class CMovieComposerSpeaker : public IMovieComposerMonitor {
 public:
  CMovieComposerSpeaker();
  void Play(const std::uint8_t* block, std::size_t size) override;

 private:
  std::mutex m_mutex;
  std::int64_t m_openedMs = 0;
  std::int64_t m_queuedBytes = 0;  // since the open
  CSdlAudioOutput m_output;
};
