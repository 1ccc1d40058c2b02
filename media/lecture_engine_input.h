#pragma once
// What the lecture engine takes from the grabber callbacks: PCM blocks of
// the playing movie's sound and of the background music, with their times
// in milliseconds. Called on the delivering thread.
#include <cstdint>

class ILectureEngineInput {
 public:
  virtual ~ILectureEngineInput() = default;
  virtual int OnMovieSoundBlock(std::uint32_t timeMs, const std::uint8_t* block, std::uint32_t size) = 0;
  virtual int OnMusicBlock(std::uint32_t timeMs, const std::uint8_t* block, std::uint32_t size) = 0;
};
