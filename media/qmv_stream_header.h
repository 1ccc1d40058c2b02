#pragma once
// The 32-byte header of a web movie (QMV) and the values the reader and the
// playback engine derive from it. Web data is not trusted: a header whose
// words would make the reader allocate or loop without bound is refused like
// one with a wrong magic.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

inline constexpr std::uint32_t kQmvMagic = 2140917;
inline constexpr std::uint32_t kQmvHeaderBytes = 32;
// Record type words.
inline constexpr std::uint32_t kQmvSoundRecord = 1;
inline constexpr std::uint32_t kQmvVideoRecord = 2;
// Index flag of a key frame.
inline constexpr std::uint32_t kQmvKeyFrame = 0x10;
// A sound record holds one 250 ms AC-3 chunk; the decoder turns at most this
// many bytes into one 48000-byte PCM block.
inline constexpr std::uint32_t kQmvMaxSoundBytes = 48000;

struct QmvStreamHeader {
  std::uint32_t length = 0;          // whole file, header included (0: writing was cut)
  std::uint32_t microsPerFrame = 0;  // P
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t entries = 0;      // index entries of the source movie (kept, not used)
  std::uint32_t frames = 0;       // F
  std::uint32_t soundChunks = 0;  // A
};

enum class QmvStart { kLocal, kWeb };

// Reads the header; nothing when fewer than 32 bytes are given, the magic is
// wrong, P is outside 1000..10000000, W or H outside 1..4096, or (web start)
// the announced length is below the header.
std::optional<QmvStreamHeader> ParseQmvHeader(std::span<const std::uint8_t> bytes, QmvStart start);

// Bytes of one 24-bit picture of the movie, rows padded to four bytes.
std::uint32_t QmvFrameBytes(const QmvStreamHeader& header);
// A video record longer than two pictures is damage.
std::uint32_t QmvMaxVideoBytes(const QmvStreamHeader& header);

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
