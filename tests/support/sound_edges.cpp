/*
 * Builds interleaved stereo sound with a known onset and finds the first frame that reaches a
 * level.
 */
#include "tests/support/sound_edges.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

std::vector<std::int16_t> ClickThenTone(std::size_t frames, double hz) {
  std::vector<std::int16_t> stereo(frames * 2);
  for (std::size_t n = 0; n < frames; ++n) {
    // The sample rate is fixed at 48000; for example hz 1000 at n 12 gives sin(π/2), so the sample
    // is 12000.
    const double value = 12000.0 * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(n) / 48000.0);
    stereo[2 * n] = stereo[2 * n + 1] = static_cast<std::int16_t>(std::lround(value));
  }
  // Frame 0 of the sine is 0, so the click replaces a silent sample in both channels.
  if (frames > 0) stereo[0] = stereo[1] = 32767;
  return stereo;
}

std::size_t FirstFrameAtLeast(std::span<const std::int16_t> stereo, int threshold) {
  for (std::size_t i = 0; i < stereo.size(); ++i)
    if (std::abs(static_cast<int>(stereo[i])) >= threshold) return i / 2;
  return stereo.size() / 2;
}
