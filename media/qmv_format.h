#pragma once
// The web movie (QMV) file: a 32-byte header of eight little-endian words and
// a flat run of records copied from a movie's chunks. A sound record is
// type 1, length, payload; a video record is type 2, index flags, length,
// payload. There is no index, no end marker and no padding; word 1 gives
// the file's length.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

inline constexpr std::uint32_t kQmvMagic = 2140917;  // 0x0020AAF5
inline constexpr std::uint32_t kQmvHeaderBytes = 32;
inline constexpr std::uint32_t kQmvSoundRecord = 1;
inline constexpr std::uint32_t kQmvVideoRecord = 2;
// Bytes in front of a record's payload.
inline constexpr std::uint32_t kQmvSoundRecordHeadBytes = 8;
inline constexpr std::uint32_t kQmvVideoRecordHeadBytes = 12;

struct QmvHeader {
  std::uint32_t totalLength = 0;  // the file's length; 0 while it is being written
  std::uint32_t magic = kQmvMagic;
  std::uint32_t microSecPerFrame = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t indexEntries = 0;  // the source's idx1 entries
  std::uint32_t videoFrames = 0;
  std::uint32_t soundChunks = 0;

  bool operator==(const QmvHeader&) const = default;
};

std::array<std::uint8_t, kQmvHeaderBytes> EncodeQmvHeader(const QmvHeader& header);
// The header of the first 32 bytes; nothing when there are fewer or the
// magic differs. Every other word is taken as it is.
std::optional<QmvHeader> DecodeQmvHeader(std::span<const std::uint8_t> bytes);

// The words in front of a record's payload (8 bytes for sound, 12 for video).
struct QmvRecordHead {
  std::array<std::uint8_t, kQmvVideoRecordHeadBytes> bytes{};
  std::uint32_t size = 0;
};
QmvRecordHead EncodeQmvSoundHead(std::uint32_t length);
QmvRecordHead EncodeQmvVideoHead(std::uint32_t flags, std::uint32_t length);
