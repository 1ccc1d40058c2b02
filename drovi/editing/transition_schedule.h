#pragma once
// How many frames and silent blocks a transition writes, and how the silent
// blocks interleave with the frames.
//
// The frames of a transition last as long as its silence, to half a frame:
// - fade through dark (1) and cross-dissolve (2): F = 10^6 / period rounded
//   frames (fade: F / 2 darkening, the rest brightening) and 4 silent blocks;
// - the geometric ids 3..18: M = L x 10^6 / period rounded frames and 4 L
//   silent blocks. The sweep takes K positions in groups of
//   g = max(1, ceil(K / M)) and writes one frame after each full group; the
//   picture of position K then fills up to M frames.
// Every silent block goes ahead of its quarter second of frames, counted by
// the recording writers' frames-per-block budget (6, 6, 6, 7 at 25 frames a
// second); frames the budget leaves over follow the last block.
#include <cstdint>
#include <vector>

// Transition lengths above this are refused: nothing is written.
inline constexpr uint32_t kMaxTransitionSeconds = 3600;

// L x 10^6 / period to the nearest integer; 0 for a period of 0.
int TransitionFrameCount(uint32_t lengthSeconds, uint32_t microSecPerFrame);

// K: the positions of a geometric id's sweep over a width x height picture
// (0 for the other ids and for pictures too small to sweep).
int TransitionPositions(uint32_t id, int width, int height);

// g = max(1, ceil(positions / frames)).
int TransitionGroup(int positions, int frames);

struct TransitionCounts {
  int firstFrames = 0;   // sweep frames; fade: darkening; dissolve: all
  int secondFrames = 0;  // padding with the last position; fade: brightening
  int silentBlocks = 0;

  int Frames() const { return firstFrames + secondFrames; }
  bool operator==(const TransitionCounts&) const = default;
};

// What a transition writes; nothing for ids 0 and above 18, a period of 0,
// an empty picture or a length above kMaxTransitionSeconds.
TransitionCounts CountTransition(uint32_t id, int width, int height, uint32_t microSecPerFrame,
                                 uint32_t lengthSeconds);

// Frames written after each of blocks silent blocks, frames in all.
std::vector<int> SilenceInterleave(int frames, int blocks, uint32_t microSecPerFrame);
