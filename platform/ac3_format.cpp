#include "platform/ac3_format.h"

namespace {

// Bit rates in kbit/s by frmsizecod / 2.
constexpr int kBitRates[19] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 448, 512, 576, 640};

}  // namespace

WaveFormat Ac3WaveFormat() {
  WaveFormat format;
  format.formatTag = kAc3FormatTag;
  format.channels = kAc3Channels;
  format.samplesPerSec = kAc3SampleRate;
  format.avgBytesPerSec = kAc3BytesPerSecond;
  format.blockAlign = kAc3FrameBytes;
  format.bitsPerSample = 0;
  format.extraSize = 0;
  return format;
}

std::size_t Ac3FrameBytes(const std::uint8_t* header) {
  if (header[0] != (kAc3SyncWord >> 8) || header[1] != (kAc3SyncWord & 0xFF)) return 0;
  const int fscod = header[4] >> 6;
  const int frmsizecod = header[4] & 0x3F;
  const int bsid = header[5] >> 3;
  if (fscod == 3 || frmsizecod >= 38 || bsid > 10) return 0;
  const int kbps = kBitRates[frmsizecod / 2];
  // Frame length in 16-bit words: 1536 samples at the bit rate, and at
  // 44.1 kHz one word more for odd codes.
  std::size_t words = 0;
  switch (fscod) {
    case 0: words = static_cast<std::size_t>(kbps) * 2; break;                           // 48 kHz
    case 1: words = static_cast<std::size_t>(kbps) * 320 / 147 + (frmsizecod & 1); break;  // 44.1 kHz
    case 2: words = static_cast<std::size_t>(kbps) * 3; break;                           // 32 kHz
  }
  return words * 2;
}
