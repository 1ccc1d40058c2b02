#pragma once
// The PCM block: the unit in which all sound travels between producers and
// consumers. 250 ms of 48000 Hz, 16-bit signed little-endian stereo,
// interleaved left then right: 12000 frames, 48000 bytes.
#include <cstdint>

inline constexpr int kPcmSampleRate = 48000;
inline constexpr int kPcmChannels = 2;
inline constexpr int kPcmBitsPerSample = 16;
inline constexpr int kPcmBytesPerFrame = kPcmChannels * kPcmBitsPerSample / 8;  // 4
inline constexpr int kPcmBytesPerSecond = kPcmSampleRate * kPcmBytesPerFrame;   // 192000
inline constexpr int kPcmBlockMs = 250;
inline constexpr int kPcmBlockFrames = kPcmSampleRate * kPcmBlockMs / 1000;      // 12000
inline constexpr int kPcmBlockSamples = kPcmBlockFrames * kPcmChannels;          // 24000
inline constexpr int kPcmBlockBytes = kPcmBlockFrames * kPcmBytesPerFrame;       // 48000

// Sound levels wherever one is stored: 0 is silence, 16 leaves the sound
// unchanged.
inline constexpr int kPcmLevelSilent = 0;
inline constexpr int kPcmLevelFull = 16;

// A level brought into 0..16: above 16 counts as 16, below 0 as 0.
constexpr int ClampPcmLevel(int level) {
  return level < kPcmLevelSilent ? kPcmLevelSilent : level > kPcmLevelFull ? kPcmLevelFull : level;
}
