#pragma once
// The check that tells a whole AC-3 frame from a damaged one: the frame's
// CRC-16 (polynomial 0x8005, most significant bit first, starting at 0)
// taken over everything after the sync word, its own check words included,
// comes to 0. It is the check FFmpeg's decoder makes when asked to verify
// CRCs, done eight bytes a step instead of one, since the decoder's own
// byte-wise loop costs a noticeable share of a frame's decode.
#include <cstddef>
#include <cstdint>

// The CRC-16 of size bytes (polynomial 0x8005, MSB first, initial 0).
std::uint16_t Ac3Crc16(const std::uint8_t* bytes, std::size_t size);

// Whether the frame of frameBytes bytes at frame (sync word first) passes
// its CRC check. Frames shorter than the sync word fail.
inline bool Ac3FrameCrcHolds(const std::uint8_t* frame, std::size_t frameBytes) {
  return frameBytes > 2 && Ac3Crc16(frame + 2, frameBytes - 2) == 0;
}
