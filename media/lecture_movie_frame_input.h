#pragma once
// The lecture recorder page's entry for the frames of the movie it shows:
// RGB24 bottom-up DIB rows with the frame time in milliseconds. Called on the
// delivering thread; the page publishes the frame and paints on the UI thread.
#include <cstdint>

class ILectureMovieFrameInput {
 public:
  virtual ~ILectureMovieFrameInput() = default;
  virtual void OnMovieFrame(std::uint32_t timeMs, const std::uint8_t* frame, std::uint32_t size) = 0;
};
