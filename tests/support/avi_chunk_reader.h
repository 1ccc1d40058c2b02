#pragma once
// Reads back a movie that CAviWriter wrote (held in a string): the chunks of
// its movi list in file order and the entries of its idx1, for tests that
// check what an engine wrote chunk by chunk.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "media/avi_header_image.h"

struct AviChunk {
  std::string id;     // "00dc", "01wb"
  std::uint32_t size = 0;
  std::string data;
  std::uint32_t flags = 0;  // from idx1 when read from there
};

inline std::uint32_t AviFileU32(const std::string& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes.at(offset + i));
  return value;
}

// The chunks of the movi list, in file order (up to the list's end as the
// header gives it, or the end of the bytes when the header was not patched).
inline std::vector<AviChunk> ReadAviMovieChunks(const std::string& bytes) {
  std::vector<AviChunk> chunks;
  if (bytes.size() < CAviHeaderImage::kBytes) return chunks;
  // The list size counts its "movi" type, which ends the header image.
  const std::uint32_t listSize = AviFileU32(bytes, CAviHeaderImage::kMovieListSizeOffset);
  const std::size_t end = listSize >= 4 ? CAviHeaderImage::kBytes - 4 + listSize : bytes.size();
  std::size_t at = CAviHeaderImage::kBytes;
  while (at + 8 <= end && at + 8 <= bytes.size()) {
    AviChunk chunk;
    chunk.id = bytes.substr(at, 4);
    chunk.size = AviFileU32(bytes, at + 4);
    if (at + 8 + chunk.size > bytes.size()) break;
    chunk.data = bytes.substr(at + 8, chunk.size);
    chunks.push_back(std::move(chunk));
    at += 8 + chunk.size + (chunk.size & 1u);
  }
  return chunks;
}

// The idx1 entries (id, flags, size); nothing when the movie has no index
// right after its movi list.
inline std::optional<std::vector<AviChunk>> ReadAviIndex(const std::string& bytes) {
  if (bytes.size() < CAviHeaderImage::kBytes) return std::nullopt;
  const std::uint32_t listSize = AviFileU32(bytes, CAviHeaderImage::kMovieListSizeOffset);
  const std::size_t at = CAviHeaderImage::kBytes - 4 + listSize;
  if (listSize < 4 || at + 8 > bytes.size() || bytes.substr(at, 4) != "idx1") return std::nullopt;
  const std::uint32_t size = AviFileU32(bytes, at + 4);
  if (at + 8 + size > bytes.size()) return std::nullopt;
  std::vector<AviChunk> entries;
  for (std::size_t entry = at + 8; entry + 16 <= at + 8 + size; entry += 16) {
    AviChunk chunk;
    chunk.id = bytes.substr(entry, 4);
    chunk.flags = AviFileU32(bytes, entry + 4);
    chunk.size = AviFileU32(bytes, entry + 12);
    entries.push_back(std::move(chunk));
  }
  return entries;
}

// Video chunks after each sound chunk: one count per sound chunk.
inline std::vector<int> VideoChunksPerSoundChunk(const std::vector<AviChunk>& chunks) {
  std::vector<int> counts;
  for (const AviChunk& chunk : chunks) {
    if (chunk.id == "01wb") {
      counts.push_back(0);
    } else if (chunk.id == "00dc" && !counts.empty()) {
      ++counts.back();
    }
  }
  return counts;
}
