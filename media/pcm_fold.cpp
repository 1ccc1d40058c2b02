/*
 * Reads each frame's samples and adds them into two 32-bit sums by channel parity before clamping.
 */
#include "media/pcm_fold.h"

#include <cstring>

namespace {
std::int32_t ReadSample(const std::uint8_t* at, int bits) {
  // Unsigned 8-bit is centred on 128 and scaled: 0 gives -32768, and 255 gives 32512.
  if (bits == 8) return (static_cast<std::int32_t>(*at) - 128) * 256;
  std::int16_t value;
  std::memcpy(&value, at, 2);
  return value;
}
}  // namespace

void FoldToStereo(const std::uint8_t* source, std::size_t frames, int channels, int bits, std::int16_t* stereo) {
  const int bytesPerSample = bits / 8;
  for (std::size_t frame = 0; frame < frames; ++frame) {
    std::int32_t sums[2] = {0, 0};
    // The 32-bit sums let loud channels add up before clamping: two channels at 20000 give 32767.
    for (int channel = 0; channel < channels; ++channel) sums[channel & 1] += ReadSample(source + channel * bytesPerSample, bits);
    stereo[2 * frame] = ClampSample(sums[0]);
    stereo[2 * frame + 1] = ClampSample(sums[1]);
    source += static_cast<std::size_t>(channels) * bytesPerSample;
  }
}
