#pragma once
// The checks a web movie's header passes before it is played, and the values
// the reader and the playback engine derive from it. Web data is not
// trusted: a header whose words would make the reader allocate or loop
// without bound is refused like one with a wrong magic.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "media/qmv_format.h"

// Index flag of a key frame.
inline constexpr std::uint32_t kQmvKeyFrame = 0x10;
// A sound record holds one 250 ms AC-3 chunk; the decoder turns at most this
// many bytes into one 48000-byte PCM block.
inline constexpr std::uint32_t kQmvMaxSoundBytes = 48000;

enum class QmvStart { kLocal, kWeb };

// Reads the header for playing; nothing when fewer than 32 bytes are given, the magic is
// wrong, P is outside 1000..10000000, W or H outside 1..4096, or (web start)
// the announced length is below the header.
std::optional<QmvHeader> ParseQmvHeader(std::span<const std::uint8_t> bytes, QmvStart start);

// Bytes of one 24-bit picture of the movie, rows padded to four bytes.
std::uint32_t QmvFrameBytes(const QmvHeader& header);
// A video record longer than two pictures is damage.
std::uint32_t QmvMaxVideoBytes(const QmvHeader& header);

// Whole frames a second: 1000000 / P.
int QmvFramesPerSecond(std::uint32_t microsPerFrame);
// Milliseconds per frame of the video clock (a little short of P so that the
// picture keeps up with the sound).
double QmvMsPerFrame(std::uint32_t microsPerFrame);
// Milliseconds from the clock's start at which frame k (0-based) is due.
std::int64_t QmvFrameDueMs(std::int64_t k, double msPerFrame);
// Seconds one sound chunk stands for when mapping chunks to frames.
double QmvSecondsPerChunk(std::uint32_t microsPerFrame);
// The video frame number that belongs to sound chunk number a.
std::uint32_t QmvFrameForChunk(std::uint32_t microsPerFrame, std::uint32_t chunkNumber);

// Key frames counted between two thumbnails: F / (subnail + 1) with the
// divisor held to 1..1001 and the result at least 1.
std::uint32_t QmvThumbnailInterval(std::uint32_t frames, std::int64_t subnail);
// "mmm:ss" of the time at sound chunk count.
std::string QmvThumbnailLabel(std::uint32_t soundCount);

// Hundredths of a decibel for a volume of 0..0xFFFF (0 is silent).
int QmvVolumeHundredthsOfDb(std::uint32_t volume);
