/*
 * Builds the benchmarks' shared input: 40 blocks of 12000 stereo frames (250 ms each at 48000
 * frames a second), a 997 Hz tone on the left and a 1499 Hz tone on the right.
 */
#pragma once
// The sound both AC-3 benchmarks work on: 40 blocks of a two-tone signal.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

inline constexpr int kBenchBlocks = 40;
inline constexpr int kBenchBlockFrames = 12000;

inline std::vector<std::uint8_t> BenchPcm() {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(kBenchBlocks) * kBenchBlockFrames * 2);
  for (std::size_t i = 0; i < samples.size() / 2; ++i) {
    const double t = static_cast<double>(i) / 48000.0;
    samples[2 * i] = static_cast<std::int16_t>(12000 * std::sin(2 * std::numbers::pi * 997 * t));
    samples[2 * i + 1] = static_cast<std::int16_t>(9000 * std::sin(2 * std::numbers::pi * 1499 * t));
  }
  // Copies the samples as raw bytes in host order: 40 × 12000 frames × 2 channels × 2 bytes =
  // 1920000 bytes.
  std::vector<std::uint8_t> bytes(samples.size() * 2);
  std::memcpy(bytes.data(), samples.data(), bytes.size());
  return bytes;
}
