#pragma once
// CAc3Encoder: 48000 Hz 16-bit stereo PCM to AC-3 at 384 kbit/s on FFmpeg's
// "ac3" encoder, in runs of any length: every PCM frame in gives exactly one
// AC-3 byte out, so a 48000-byte block gives a 12000-byte chunk. AC-3 frames
// (1536 samples) straddle the chunks; the bytes of a frame that do not fit
// the current chunk wait in a carry for the next. The carry starts with one
// encoded frame of silence, so output starts with the first block.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/ffmpeg_handles.h"

class CAc3Encoder {
 public:
  CAc3Encoder() = default;
  ~CAc3Encoder() = default;
  CAc3Encoder(const CAc3Encoder&) = delete;
  CAc3Encoder& operator=(const CAc3Encoder&) = delete;

  // Opens the encoder at the fixed format and primes the carry; false when
  // FFmpeg has no usable AC-3 encoder. Opening again starts a new stream.
  bool Open();
  void Close();
  bool IsOpen() const { return m_context != nullptr; }

  // Encodes interleaved 16-bit stereo PCM (whole frames, pcm.size() a
  // multiple of 4) into ac3, which must hold exactly pcm.size() / 4 bytes.
  // False (ac3 untouched) on wrong sizes, a closed encoder or a codec error.
  bool Encode(std::span<const std::uint8_t> pcm, std::span<std::uint8_t> ac3);

 private:
  bool EncodeFrame();

  AvCodecContextPtr m_context;
  AvFramePtr m_frame;     // the frame being filled, planar float
  AvPacketPtr m_packet;
  int m_filled = 0;       // samples already in m_frame
  std::vector<std::uint8_t> m_carry;  // encoded bytes not yet handed out
};
