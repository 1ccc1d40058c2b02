#pragma once
// Where the lecture engine takes its pictures from: the whiteboard (or, in
// tests, a stand-in). Called on the engine's video thread, up to the frame
// rate's quota per tick.
#include <cstdint>
#include <span>

class ILectureFrameSource {
 public:
  virtual ~ILectureFrameSource() = default;
  // One picture of the recorded frame size: 24-bit rows, bottom-up, blue,
  // green, red, padded to four bytes. The bytes stay valid and unchanged
  // until the next call. Empty when no picture can be given now (the engine
  // then counts the frame as missing and holds the previous one).
  virtual std::span<const std::uint8_t> CaptureFrame() = 0;
};
