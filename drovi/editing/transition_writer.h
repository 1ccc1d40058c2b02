#pragma once
// Writes the transition that leads from the last frame of one clip (P) to the
// first frame of the next (N): its frames and silent blocks, interleaved as
// transition_schedule.h counts them, into a sink. P and N are not changed.
#include <cstdint>
#include <span>

#include "drovi/editing/transition_sink.h"

struct TransitionRequest {
  uint32_t id = 0;
  uint32_t lengthSeconds = 1;  // L, for the geometric ids
  uint32_t microSecPerFrame = 40000;
  int width = 0;
  int height = 0;
  // 24-bit bottom-up pictures of width x height, rows of DibStride(width, 24).
  std::span<const uint8_t> previous;
  std::span<const uint8_t> next;
};

// The largest picture side a transition is built for.
inline constexpr int kMaxTransitionSide = 8192;

// True when everything was written (nothing, for ids 0 and above 18, or a
// geometric transition of length 0). False, with nothing written, for a
// period of 0, a size outside 1 .. kMaxTransitionSide, pictures with too few
// bytes or a length above kMaxTransitionSeconds; false as soon as the sink
// fails.
bool WriteTransition(const TransitionRequest& request, ITransitionSink& sink);

// The silent blocks WriteTransition writes for the request (its pictures
// aside): none where it writes nothing.
int TransitionSilentBlocks(const TransitionRequest& request);
