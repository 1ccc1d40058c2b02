#pragma once
// Where a transition goes: its frames and its silent sound blocks, in the
// order they belong in the movie.
#include <cstdint>

class ITransitionSink {
 public:
  virtual ~ITransitionSink() = default;
  // One 24-bit bottom-up frame of the output size (DibStride(W, 24) x H
  // bytes); false stops the transition.
  virtual bool WriteVideoFrame(const uint8_t* frame, uint32_t size) = 0;
  // One silent 250 ms block: 48000 zero bytes of PCM.
  virtual bool WriteSilence() = 0;
};
