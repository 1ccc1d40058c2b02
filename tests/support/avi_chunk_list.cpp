/*
 * Parses a whole movie held in a string. It reads header fields at fixed offsets, walks the chunks
 * of the movie list, then takes idx1 flags from the index right after that list. Pattern and
 * FramesPerBlock summarise the chunk order for assertions. A file that is too short or lacks
 * "RIFF" yields an empty list with complete false.
 */
#include "tests/support/avi_chunk_list.h"

namespace {

// The writer's fixed header region: the movie list's size field and its type.
constexpr std::size_t kMovieListSizeAt = 434;
constexpr std::size_t kMovieListTypeAt = 438;

// A little-endian read. A read past the end gives 0 instead of throwing, which keeps truncated
// files from faulting.
std::uint32_t U32(const std::string& bytes, std::size_t at) {
  if (at + 4 > bytes.size()) return 0;
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

}  // namespace

std::string AviChunkList::Pattern() const {
  std::string pattern;
  // Any id other than the two chunk kinds shows as '?'.
  for (const AviMovieChunk& chunk : chunks) pattern += chunk.id == "01wb" ? 'a' : chunk.id == "00dc" ? 'v' : '?';
  return pattern;
}

std::vector<int> AviChunkList::FramesPerBlock() const {
  std::vector<int> counts;
  for (const AviMovieChunk& chunk : chunks) {
    if (chunk.id == "01wb") {
      // Video chunks before the first sound chunk are not counted: "vavva" gives {2, 0}.
      counts.push_back(0);
    } else if (!counts.empty()) {
      ++counts.back();
    }
  }
  return counts;
}

AviChunkList ReadAviChunkList(const std::string& file) {
  AviChunkList list;
  if (file.size() < kMovieListTypeAt + 4 || file.compare(0, 4, "RIFF") != 0) return list;
  list.microSecPerFrame = U32(file, 32);
  list.videoFrames = U32(file, 48);
  list.videoRate = U32(file, 132);
  const std::uint32_t movieListSize = U32(file, kMovieListSizeAt);
  std::size_t at = kMovieListTypeAt + 4;
  // The list size counts from its type field, so the list ends at the type offset plus that size.
  const std::size_t end = kMovieListTypeAt + movieListSize;
  while (at + 8 <= end && end <= file.size()) {
    const std::uint32_t size = U32(file, at + 4);
    list.chunks.push_back({file.substr(at, 4), file.substr(at + 8, size), 0});
    // Chunk data is padded to an even length: a 3-byte chunk moves at on by 8 + 3 + 1 = 12.
    at += 8 + size + (size & 1);
  }
  const bool indexFollows = end + 8 <= file.size() && file.compare(end, 4, "idx1") == 0;
  // Each idx1 entry is 16 bytes, with its flags 4 bytes in. Entries are matched to chunks by
  // position.
  const std::uint32_t entries = indexFollows ? U32(file, end + 4) / 16 : 0;
  if (indexFollows) {
    for (std::uint32_t i = 0; i < entries && i < list.chunks.size(); ++i) {
      list.chunks[i].indexFlags = U32(file, end + 8 + i * 16 + 4);
    }
  }
  // Complete needs all of these: an index whose entry count equals the chunk count, a walk that
  // landed exactly on the list's end, a RIFF size that plus its 8-byte header equals the file
  // length, and the writer's stamp.
  list.complete = indexFollows && entries == list.chunks.size() && at == end && U32(file, 4) + 8 == file.size() &&
                  file.find("Orvanta 1.0 Video Maker Movie File (AVI)") != std::string::npos;
  return list;
}
