#pragma once
// What the movie composer takes from the players and sinks: movie frames
// (RGB24, bottom-up DIB rows), movie sound blocks and music blocks (PCM
// blocks of 48000 bytes), each with its time in milliseconds. Called on the
// delivering thread; the composer copies what it keeps and returns. The end
// of the movie's stream comes once, after its last frame and sound block.
#include <cstdint>

class IMovieComposerInput {
 public:
  virtual ~IMovieComposerInput() = default;
  virtual int OnVideoFrame(std::uint32_t timeMs, const std::uint8_t* frame, std::uint32_t size) = 0;
  virtual int OnAudioBlock(std::uint32_t timeMs, const std::uint8_t* block, std::uint32_t size) = 0;
  virtual int OnMusicBlock(std::uint32_t timeMs, const std::uint8_t* block, std::uint32_t size) = 0;
  // The movie has delivered everything it has.
  virtual void OnEndOfStream() {}
};
