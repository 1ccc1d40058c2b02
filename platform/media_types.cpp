/*
 * Fills a 16-bit PCM format record: blockAlign is two bytes per channel, so 44100 Hz stereo gives
 * 176400 bytes per second.
 */
#include "platform/media_types.h"

WaveFormat Pcm16Format(std::uint32_t samplesPerSec, std::uint16_t channels) {
  WaveFormat format;
  format.channels = channels;
  format.samplesPerSec = samplesPerSec;
  format.bitsPerSample = 16;
  format.blockAlign = static_cast<std::uint16_t>(channels * 2);
  format.avgBytesPerSec = samplesPerSec * format.blockAlign;
  return format;
}
