/*
 * The plan is computed from the two counts alone. For 10 frames and 4 sound chunks, r is 2.5: the
 * accumulator goes 2.5, 3.0, 2.5, 3.0, giving 2, 3, 2, 3 frames and none trailing.
 */
#include "drovitong/export/qmv_interleave.h"

#include <algorithm>

QmvInterleave PlanQmvInterleave(std::uint32_t videoFrames, std::uint32_t soundChunks) {
  QmvInterleave plan;
  std::uint32_t left = videoFrames;
  if (soundChunks > 0) {
    plan.framesAfterSound.reserve(soundChunks);
    const float ratio = static_cast<float>(videoFrames) / static_cast<float>(soundChunks);
    float accumulator = ratio;
    for (std::uint32_t i = 0; i < soundChunks; ++i) {
      const auto wanted = static_cast<std::uint32_t>(accumulator);
      // The min keeps float rounding from placing more frames than remain.
      const std::uint32_t n = std::min(wanted, left);
      plan.framesAfterSound.push_back(n);
      left -= n;
      accumulator = accumulator - static_cast<float>(wanted) + ratio;
    }
  }
  plan.trailingFrames = left;
  return plan;
}
