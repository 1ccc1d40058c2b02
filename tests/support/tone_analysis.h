#pragma once
// Known tones in decoded sound: the amplitude at one frequency of a stretch
// of interleaved 16-bit stereo samples (a single-frequency DFT over a Hann
// window), so a test can tell which tones a recording holds and at what level.
#include <cstddef>
#include <cstdint>
#include <span>

// The peak amplitude, in 16-bit units, of the sine at hz in one channel (0
// left, 1 right) over frames [from, from + count) at sampleRate. Choose count
// so that hz × count / sampleRate is a whole number (the tone then sits on a
// bin); tones at least four bins away read as nothing. Frames beyond the
// samples are left out.
double ToneAmplitude(std::span<const std::int16_t> stereo, int channel, double hz, std::size_t from,
                     std::size_t count, double sampleRate = 48000.0);
