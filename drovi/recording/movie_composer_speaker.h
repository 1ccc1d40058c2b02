#pragma once
// The composer's speaker output: 48000 Hz 16-bit stereo through SDL, opened
// on the first block. At most a second of sound waits in the device queue; a
// block that would go beyond is left out, so a device that does not play
// never makes the queue grow.
#include <mutex>

#include "drovi/recording/movie_composer_events.h"
#include "platform/sdl_audio_output.h"

class CMovieComposerSpeaker : public IMovieComposerMonitor {
 public:
  void Play(const std::uint8_t* block, std::size_t size) override;

 private:
  std::mutex m_mutex;
  bool m_tried = false;
  CSdlAudioOutput m_output;
};
