/*
 * Computes a single DFT bin for one channel of interleaved stereo, with a Hann window, and scales
 * it to a peak amplitude.
 */
#include "tests/support/tone_analysis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

double ToneAmplitude(std::span<const std::int16_t> stereo, int channel, double hz, std::size_t from,
                     std::size_t count, double sampleRate) {
  const std::size_t frames = stereo.size() / 2;
  // A start past the last frame gives 0; otherwise count is clipped to the frames that remain.
  if (from >= frames) return 0.0;
  count = std::min(count, frames - from);
  double re = 0.0;
  double im = 0.0;
  double windowSum = 0.0;
  const double step = 2.0 * std::numbers::pi * hz / sampleRate;
  for (std::size_t n = 0; n < count; ++n) {
    // The window spans count samples; a sine of amplitude A on a bin sums to about A·windowSum/2,
    // and the factor 2 below undoes that halving.
    const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(n) / static_cast<double>(count));
    const double x = window * stereo[2 * (from + n) + static_cast<std::size_t>(channel)];
    re += x * std::cos(step * static_cast<double>(n));
    im -= x * std::sin(step * static_cast<double>(n));
    windowSum += window;
  }
  // count 0 or 1 leaves windowSum at 0, since the window is 0 at n = 0.
  if (windowSum == 0.0) return 0.0;
  return 2.0 * std::hypot(re, im) / windowSum;
}
