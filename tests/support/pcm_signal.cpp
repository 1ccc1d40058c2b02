/*
 * Builds PCM buffers (sine tones for any channel count, stereo frames numbered by index), counts
 * zero crossings, and cuts buffers into seeded random pieces.
 */
#include "tests/support/pcm_signal.h"

#include <cmath>
#include <cstring>
#include <random>

WaveFormat PcmFormat(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits) {
  WaveFormat format;
  format.channels = channels;
  format.samplesPerSec = rate;
  format.bitsPerSample = bits;
  // 48000 Hz stereo 16-bit gives blockAlign 4 and 192000 bytes a second.
  format.blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
  format.avgBytesPerSec = rate * format.blockAlign;
  return format;
}

std::vector<std::uint8_t> MakeSinePcm(const WaveFormat& format, double hz, double seconds, int amplitude) {
  // Truncated: 0.5 s at 44100 Hz is 22050 frames.
  const auto frames = static_cast<std::size_t>(seconds * format.samplesPerSec);
  std::vector<std::uint8_t> bytes(frames * format.blockAlign);
  std::uint8_t* at = bytes.data();
  for (std::size_t i = 0; i < frames; ++i) {
    const double phase = std::sin(2.0 * M_PI * hz * static_cast<double>(i) / format.samplesPerSec);
    for (int c = 0; c < format.channels; ++c) {
      const double value = phase * amplitude * (c + 1) / format.channels;
      // 8-bit PCM is unsigned, so the value is scaled by 1/256 and offset by 128: 8000 becomes 31
      // + 128 = 159.
      if (format.bitsPerSample == 8) {
        *at++ = static_cast<std::uint8_t>(std::lround(value / 256.0) + 128);
      } else {
        const auto sample = static_cast<std::int16_t>(std::lround(value));
        std::memcpy(at, &sample, 2);
        at += 2;
      }
    }
  }
  return bytes;
}

std::vector<std::uint8_t> MakeIndexedFrames(std::size_t frames) {
  std::vector<std::uint8_t> bytes(frames * 4);
  for (std::size_t i = 0; i < frames; ++i) {
    // The index wraps as int16: frame 32768 holds -32768.
    const auto index = static_cast<std::int16_t>(i);
    std::memcpy(&bytes[i * 4], &index, 2);
    std::memcpy(&bytes[i * 4 + 2], &index, 2);
  }
  return bytes;
}

int CountZeroCrossings(const std::int16_t* stereo, std::size_t frames, int channel) {
  int crossings = 0;
  for (std::size_t i = 1; i < frames; ++i) {
    // Zero counts as positive. One second of a 440 Hz sine gives about 880 crossings.
    const bool before = stereo[2 * (i - 1) + channel] >= 0;
    const bool now = stereo[2 * i + channel] >= 0;
    if (before != now) ++crossings;
  }
  return crossings;
}

std::vector<std::vector<std::uint8_t>> SplitRandomly(const std::vector<std::uint8_t>& bytes, std::size_t maxPiece,
                                                     unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::size_t> size(1, maxPiece);
  std::vector<std::vector<std::uint8_t>> pieces;
  for (std::size_t at = 0; at < bytes.size();) {
    // The last piece is cut to what remains; empty bytes give no pieces, and maxPiece must be at
    // least 1.
    const std::size_t take = std::min(size(random), bytes.size() - at);
    pieces.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                        bytes.begin() + static_cast<std::ptrdiff_t>(at + take));
    at += take;
  }
  return pieces;
}
