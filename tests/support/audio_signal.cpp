/*
 * Builds and compares interleaved 16-bit stereo signals for codec tests. MakeStereoTone makes a
 * reference at 48000 frames a second. FindDelayFrames finds how many frames a decoded copy lags
 * that reference. SnrDb and MaxAbsError then measure the error over a stretch of frames, with that
 * lag taken out. The byte conversions copy samples as they lie in memory, in the machine's own
 * byte order.
 */
#include "tests/support/audio_signal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numbers>

std::vector<std::int16_t> MakeStereoTone(std::size_t frames, double leftHz, double rightHz, double amplitude) {
  std::vector<std::int16_t> samples(frames * 2);
  for (std::size_t i = 0; i < frames; ++i) {
    // Time assumes 48000 frames a second, so 480 frames of a 1000 Hz tone hold ten cycles.
    const double t = static_cast<double>(i) / 48000.0;
    samples[2 * i] = static_cast<std::int16_t>(std::lround(amplitude * std::sin(2 * std::numbers::pi * leftHz * t)));
    samples[2 * i + 1] = static_cast<std::int16_t>(std::lround(amplitude * std::sin(2 * std::numbers::pi * rightHz * t)));
  }
  return samples;
}

int FindDelayFrames(std::span<const std::int16_t> reference, std::span<const std::int16_t> decoded, int maxDelay,
                    std::size_t from, std::size_t window) {
  int best = -1;
  double bestScore = -std::numeric_limits<double>::infinity();
  for (int delay = 0; delay <= maxDelay; ++delay) {
    // A delay larger than from would index before frame 0 of the reference, so it is skipped.
    // Delay 0 is never skipped, so the result is -1 only when maxDelay is negative.
    if (from < static_cast<std::size_t>(delay)) continue;
    double score = 0;
    for (std::size_t i = from; i < from + window; ++i) {
      const std::size_t r = i - static_cast<std::size_t>(delay);
      // The score is the dot product over both channels. Strict > below keeps the smallest delay
      // on a tie. Decoded must hold from + window frames.
      score += static_cast<double>(decoded[2 * i]) * reference[2 * r] + static_cast<double>(decoded[2 * i + 1]) * reference[2 * r + 1];
    }
    if (score > bestScore) {
      bestScore = score;
      best = delay;
    }
  }
  return best;
}

double SnrDb(std::span<const std::int16_t> reference, std::span<const std::int16_t> decoded, int delay,
             std::size_t from, std::size_t count) {
  double signal = 0, noise = 0;
  for (std::size_t i = 2 * from; i < 2 * (from + count); ++i) {
    // Sample i of decoded pairs with sample i - 2*delay of the reference, two samples a frame.
    // This needs from >= delay.
    const double r = reference[i - 2 * static_cast<std::size_t>(delay)];
    const double d = decoded[i] - r;
    signal += r * r;
    noise += d * d;
  }
  // Identical samples give infinity instead of a division by zero. Otherwise, signal 100 and noise
  // 1 give 10*log10(100) = 20 dB.
  if (noise == 0) return std::numeric_limits<double>::infinity();
  return 10 * std::log10(signal / noise);
}

int MaxAbsError(std::span<const std::int16_t> reference, std::span<const std::int16_t> decoded, int delay,
                std::size_t from, std::size_t count) {
  int worst = 0;
  for (std::size_t i = 2 * from; i < 2 * (from + count); ++i)
    worst = std::max(worst, std::abs(decoded[i] - reference[i - 2 * static_cast<std::size_t>(delay)]));
  return worst;
}

std::vector<std::uint8_t> SamplesToBytes(std::span<const std::int16_t> samples) {
  std::vector<std::uint8_t> bytes(samples.size() * 2);
  std::memcpy(bytes.data(), samples.data(), bytes.size());
  return bytes;
}

std::vector<std::int16_t> BytesToSamples(std::span<const std::uint8_t> bytes) {
  // An odd trailing byte is dropped: 5 bytes give 2 samples.
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}
