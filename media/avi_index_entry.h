#pragma once
// One idx1 entry of a movie and the chunk ids and index flags the suite's
// movies use.
#include <cstdint>
#include <string_view>

// Four characters as AVI files store them: the first in the lowest byte.
constexpr uint32_t AviFourCC(std::string_view text) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) {
    const uint8_t byte = i < text.size() ? static_cast<uint8_t>(text[i]) : static_cast<uint8_t>(' ');
    value |= static_cast<uint32_t>(byte) << (8 * i);
  }
  return value;
}

inline constexpr uint32_t kAviVideoChunkId = AviFourCC("00dc");
inline constexpr uint32_t kAviAudioChunkId = AviFourCC("01wb");

// Index flags: a key frame, and every sound chunk. Readers test for exactly
// this value; a delta frame has 0.
inline constexpr uint32_t kAviIndexKeyFrame = 0x10;

struct AviIndexEntry {
  uint32_t chunkId = 0;
  uint32_t flags = 0;
  uint32_t offset = 0;  // from the "movi" list type to the chunk id: the first chunk has 4
  uint32_t size = 0;    // the data length without the pad byte

  bool operator==(const AviIndexEntry&) const = default;
};

// Bytes of one entry in idx1.
inline constexpr uint32_t kAviIndexEntryBytes = 16;
