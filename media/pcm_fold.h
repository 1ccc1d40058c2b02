#pragma once
// Channel folding of interleaved PCM to 16-bit stereo: the left sample of a
// frame is the sum of its channels 0, 2, 4 …, the right one the sum of
// channels 1, 3, 5 …, each sum held to the 16-bit range (saturating). One
// channel gives its sound on the left and silence on the right. 8-bit
// (unsigned) samples are widened to 16 bits first.
#include <cstddef>
#include <cstdint>

// Reads frames of channels × (bits / 8) bytes; bits is 8 or 16. Writes
// 2 × frames samples.
void FoldToStereo(const std::uint8_t* source, std::size_t frames, int channels, int bits, std::int16_t* stereo);

// Saturates to the 16-bit range.
inline std::int16_t ClampSample(std::int32_t value) {
  return static_cast<std::int16_t>(value > 32767 ? 32767 : (value < -32768 ? -32768 : value));
}
