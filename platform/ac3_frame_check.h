#pragma once
// The check that tells a whole AC-3 frame from a damaged one: the frame's
// CRC-16 (polynomial 0x8005, most significant bit first, starting at 0)
// taken over everything after the sync word, its own check words included,
// comes to 0. It is the check FFmpeg's decoder makes when asked to verify
// CRCs, done faster: the decoder's byte-wise loop costs a noticeable share
// of a frame's decode. Where the processor multiplies without carries, the
// frame is folded sixteen bytes a step; elsewhere tables take eight bytes a
// step.
#include <cstddef>
#include <cstdint>

// The CRC-16 of size bytes (polynomial 0x8005, MSB first, initial 0), by
// tables.
std::uint16_t Ac3Crc16(const std::uint8_t* bytes, std::size_t size);

// Whether the frame of frameBytes bytes at frame (sync word first) passes
// its CRC check. Frames no longer than the sync word fail.
bool Ac3FrameCrcHolds(const std::uint8_t* frame, std::size_t frameBytes);
