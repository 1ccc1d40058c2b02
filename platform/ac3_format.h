#pragma once
// The one AC-3 format the suite writes and reads: 48000 Hz stereo at
// 384 kbit/s. Every frame is 1536 bytes and carries 1536 sample frames, so one
// AC-3 byte stands for exactly one 16-bit stereo PCM frame (4 bytes): a
// 48000-byte PCM block of 250 ms becomes one 12000-byte chunk and back.
#include <cstddef>
#include <cstdint>

#include "platform/media_types.h"

inline constexpr int kAc3SampleRate = 48000;
inline constexpr int kAc3Channels = 2;
inline constexpr int kAc3BitRate = 384000;
inline constexpr int kAc3BytesPerSecond = kAc3BitRate / 8;  // 48000
inline constexpr int kAc3FrameBytes = 1536;
inline constexpr int kAc3FrameSamples = 1536;  // PCM frames (per channel samples) in one AC-3 frame
inline constexpr int kAc3PcmFrameBytes = 4;    // one 16-bit stereo PCM frame
inline constexpr std::uint16_t kAc3FormatTag = 0x2000;
inline constexpr std::uint16_t kAc3SyncWord = 0x0B77;

// The codec's own delay: FFmpeg's encoder sends 256 frames of its transform
// overlap ahead of the first sample it is given.
inline constexpr int kAc3CodecDelay = 256;
// The frames of silence CAc3Decoder hands out ahead of a stream's first
// decoded sample (after Open and every Reset).
inline constexpr int kAc3DecoderDelay = kAc3FrameSamples;
// PCM frames between a sample entering a primed CAc3Encoder and the same
// sample leaving CAc3Decoder: one frame of priming silence on each side plus
// the codec's own delay.
inline constexpr int kAc3RoundTripDelay = kAc3FrameSamples + kAc3CodecDelay + kAc3DecoderDelay;  // 3328
// The same through an aligned encoder: only the decoder's priming.
inline constexpr int kAc3AlignedRoundTripDelay = kAc3DecoderDelay;  // 1536

// A decoded float sample (full scale ±1) as a 16-bit sample: scaled,
// clipped (NaN counts as the low end) and rounded half away from zero. Plain
// compares and a truncating cast, so loops over it vectorise.
inline std::int16_t Pcm16FromFloat(float value) {
  float scaled = value * 32768.0f;
  scaled = scaled > -32768.0f ? scaled : -32768.0f;
  scaled = scaled < 32767.0f ? scaled : 32767.0f;
  return static_cast<std::int16_t>(static_cast<int>(scaled + (scaled >= 0.0f ? 0.5f : -0.5f)));
}

// The wave format record of the AC-3 stream: tag 0x2000, 2 channels,
// 48000 Hz, 48000 bytes a second, block align 1536, 0 bits per sample.
WaveFormat Ac3WaveFormat();

// Bytes an AC-3 header needs before Ac3FrameBytes can judge it.
inline constexpr std::size_t kAc3HeaderBytes = 6;

// The length in bytes of the AC-3 frame whose header starts at header (at
// least kAc3HeaderBytes bytes, beginning with the sync word); 0 when the
// header is not a valid AC-3 (not E-AC-3) header.
std::size_t Ac3FrameBytes(const std::uint8_t* header);
