/*
 * Turns a transition's id, picture size, frame period and length into frame and silent-block
 * counts, then spreads those frames over the silent blocks. CountTransition takes the frame total
 * from TransitionFrameCount, the sweep length K from TransitionPositions and the step size from
 * TransitionGroup. SilenceInterleave is then fed that total and the block count.
 */
#include "drovi/editing/transition_schedule.h"

#include <algorithm>
#include <cmath>

#include "drovi/editing/transition_names.h"
#include "drovi/recording/movie_composer_interleave.h"

namespace {

constexpr int kBlocksPerSecond = 4;

}  // namespace

int TransitionFrameCount(uint32_t lengthSeconds, uint32_t microSecPerFrame) {
  if (microSecPerFrame == 0) return 0;
  // Rounded half up: 1 s at 40000 µs gives 25 + 0.5, so 25 frames; at 33333 µs it gives 30.0003 +
  // 0.5, so 30.
  return static_cast<int>(static_cast<double>(lengthSeconds) * 1e6 / microSecPerFrame + 0.5);
}

int TransitionPositions(uint32_t id, int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  int positions = 0;
  switch (id) {
    case 3:
    case 4:
      positions = width - 1;
      break;
    case 5:
    case 6:
    case 13:
    case 14:
    case 15:
    case 16:
      positions = height - 1;
      break;
    case 7:
      positions = width / 2;
      break;
    case 8:
      positions = height / 2;
      break;
    case 9:
    case 10:
    case 11:
    case 12:
      positions = width;
      break;
    case 17:
    case 18:
      positions = height / 2 - 1;
      break;
    default:
      break;
  }
  // Clamped so a tiny picture gives no sweep: id 17 on a picture 1 row high gives 0 / 2 - 1 = -1,
  // which is returned as 0.
  return std::max(positions, 0);
}

int TransitionGroup(int positions, int frames) {
  if (frames <= 0) return 1;
  // Ceiling division: 145 positions over 25 frames gives (145 + 24) / 25 = 6.
  return std::max(1, (positions + frames - 1) / frames);
}

TransitionCounts CountTransition(uint32_t id, int width, int height, uint32_t microSecPerFrame,
                                 uint32_t lengthSeconds) {
  if (microSecPerFrame == 0 || width <= 0 || height <= 0 || lengthSeconds > kMaxTransitionSeconds) return {};
  if (id == kTransitionFadeThroughDark) {
    const int frames = TransitionFrameCount(1, microSecPerFrame);
    return {frames / 2, frames - frames / 2, kBlocksPerSecond};
  }
  if (id == kTransitionDissolve) return {TransitionFrameCount(1, microSecPerFrame), 0, kBlocksPerSecond};
  if (!IsGeometricTransition(id)) return {};
  const int frames = TransitionFrameCount(lengthSeconds, microSecPerFrame);
  if (frames <= 0) return {};
  const int positions = TransitionPositions(id, width, height);
  // Id 3 on a 146-wide picture at 25 frames: K = 145 and g = 6, so 145 / 6 = 24 sweep frames and 1
  // padding frame.
  const int sweep = positions / TransitionGroup(positions, frames);
  return {sweep, frames - sweep, static_cast<int>(lengthSeconds) * kBlocksPerSecond};
}

std::vector<int> SilenceInterleave(int frames, int blocks, uint32_t microSecPerFrame) {
  std::vector<int> plan(static_cast<size_t>(std::max(blocks, 0)), 0);
  if (plan.empty() || microSecPerFrame == 0) return plan;
  CMovieComposerInterleave budget(false, 1e6 / microSecPerFrame * 0.25);
  int left = std::max(frames, 0);
  for (int& count : plan) {
    count = std::min(budget.FramesForBlock(0), left);
    for (int i = 0; i < count; ++i) budget.FrameWritten();
    budget.EndBlock();
    left -= count;
  }
  // Frames the budget did not place join the last block's count, so the plan always adds up to
  // frames.
  plan.back() += left;
  return plan;
}
