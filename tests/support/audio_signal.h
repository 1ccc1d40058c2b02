#pragma once
// Test signals and measures for sound codecs: interleaved 16-bit stereo
// tones, the delay between a reference and a decoded copy, and the
// signal-to-noise ratio after aligning by that delay.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// frames of stereo tone, left at leftHz and right at rightHz, peak amplitude
// in 16-bit units.
std::vector<std::int16_t> MakeStereoTone(std::size_t frames, double leftHz, double rightHz, double amplitude);

// The delay in frames (0..maxDelay) at which decoded best matches
// reference, judged by correlation over window frames starting at frame from
// of decoded.
int FindDelayFrames(std::span<const std::int16_t> reference, std::span<const std::int16_t> decoded, int maxDelay,
                    std::size_t from, std::size_t window);

// Signal-to-noise ratio in dB of decoded frames [from, from + count) against
// reference frames shifted back by delay.
double SnrDb(std::span<const std::int16_t> reference, std::span<const std::int16_t> decoded, int delay,
             std::size_t from, std::size_t count);

// The largest absolute difference per sample over the same frames.
int MaxAbsError(std::span<const std::int16_t> reference, std::span<const std::int16_t> decoded, int delay,
                std::size_t from, std::size_t count);

// Bytes of samples and back, as PCM blocks travel.
std::vector<std::uint8_t> SamplesToBytes(std::span<const std::int16_t> samples);
std::vector<std::int16_t> BytesToSamples(std::span<const std::uint8_t> bytes);
