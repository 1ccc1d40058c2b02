#pragma once
// PCM test signals and simple measurements of them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/media_types.h"

// A sine of the given frequency in every channel (channel c at amplitude
// × (c + 1) / channels), as interleaved PCM of the format (8 or 16 bits).
std::vector<std::uint8_t> MakeSinePcm(const WaveFormat& format, double hz, double seconds, int amplitude = 8000);

// 16-bit stereo frames whose two samples both hold the frame's index.
std::vector<std::uint8_t> MakeIndexedFrames(std::size_t frames);

// Any PCM format with whole frames: rate, channels, bits.
WaveFormat PcmFormat(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits = 16);

// Sign changes of one channel of interleaved 16-bit stereo samples.
int CountZeroCrossings(const std::int16_t* stereo, std::size_t frames, int channel);

// Splits bytes into pieces of random sizes (1 to maxPiece), the same for a seed.
std::vector<std::vector<std::uint8_t>> SplitRandomly(const std::vector<std::uint8_t>& bytes, std::size_t maxPiece,
                                                     unsigned seed);
