/*
 * Opens a movie made by the suite through its index alone. Open runs the own-movie check and reads
 * header fields at fixed offsets. It then follows the INFO list size to the movi list and idx1,
 * and loads every idx1 entry. ReadChunk later reads one chunk at a time, at positions counted from
 * the stored movi list offset, so it needs a successful Open first.
 */
#include "drovitong/timeline/own_movie_index.h"

#include <algorithm>
#include <cstring>

#include "media/avi_examiner.h"
#include "media/little_endian.h"

namespace {

// Where the writer's fixed header region puts the fields read here (the
// own-movie check has compared every piece in front of them).
constexpr std::uint64_t kAvihMicroSecPerFrame = 32;
constexpr std::uint64_t kAvihWidth = 64;
constexpr std::uint64_t kAvihHeight = 68;
constexpr std::uint64_t kVideoScale = 128;
constexpr std::uint64_t kVideoRate = 132;
constexpr std::uint64_t kInfoListSize = 342;
constexpr std::uint64_t kInfoBody = 350;
constexpr std::uint32_t kChunkHeaderBytes = 8;

// False when the source cannot give the four bytes; value is then left untouched.
bool ReadU32(IAviByteSource& source, std::uint64_t offset, std::uint32_t& value) {
  std::uint8_t bytes[4];
  if (!source.ReadAt(offset, bytes, 4)) return false;
  value = GetLe32(bytes);
  return true;
}

}  // namespace

bool COwnMovieIndex::Open(IAviByteSource& source) {
  // Cleared first, so a failed open keeps no entries from an earlier file; the other fields keep
  // their old values on failure.
  m_entries.clear();
  if (!CAviInspector::IsOwnMovieHeader(source)) return false;
  std::uint32_t microSec = 0, width = 0, height = 0, infoSize = 0, movieListSize = 0, idx1Size = 0;
  std::uint32_t scale = 0, rate = 0;
  if (!ReadU32(source, kAvihMicroSecPerFrame, microSec) || !ReadU32(source, kAvihWidth, width) ||
      !ReadU32(source, kAvihHeight, height) || !ReadU32(source, kInfoListSize, infoSize) ||
      !ReadU32(source, kVideoScale, scale) || !ReadU32(source, kVideoRate, rate)) {
    return false;
  }
  // The sizes are judged as signed, so a stored value with its top bit set counts as negative and
  // is refused.
  const auto signedWidth = static_cast<std::int32_t>(width);
  const auto signedHeight = static_cast<std::int32_t>(height);
  if (signedWidth <= 0 || signedHeight <= 0 || signedWidth > kMaxSide || signedHeight > kMaxSide) return false;
  // The check found "LIST" and "idx1" where these sizes point.
  const std::uint64_t listHead = kInfoBody + (infoSize - 4);
  // The movi list's size sits four bytes after its LIST head. For example, infoSize 100 puts the
  // head at 350 + 96 = 446, reads the size at 450, and gives the list type at 454.
  if (!ReadU32(source, listHead + 4, movieListSize)) return false;
  const std::uint64_t movieList = listHead + 8;
  // idx1 starts right after the movi list's bytes, counted from its list type.
  const std::uint64_t idx1 = movieList + movieListSize;
  if (!ReadU32(source, idx1 + 4, idx1Size)) return false;
  const std::uint64_t first = idx1 + 8;
  // The division drops a trailing partial entry.
  const std::uint64_t count = idx1Size / kAviIndexEntryBytes;
  // The bound is tested by division so a huge count cannot overflow; the whole index must end
  // within the file.
  if (first > source.Length() || count > (source.Length() - first) / kAviIndexEntryBytes) return false;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) * kAviIndexEntryBytes);
  if (!bytes.empty() && !source.ReadAt(first, bytes.data(), bytes.size())) return false;
  m_entries.resize(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    const std::uint8_t* p = bytes.data() + i * kAviIndexEntryBytes;
    m_entries[i] = AviIndexEntry{GetLe32(p), GetLe32(p + 4), GetLe32(p + 8), GetLe32(p + 12)};
  }
  // Set only after everything was read.
  m_width = signedWidth;
  m_height = signedHeight;
  m_microSecPerFrame = microSec;
  // A zero scale would divide by zero, so the rate is reported as 0 instead.
  m_declaredFramesPerSecond = scale > 0 ? static_cast<double>(rate) / scale : 0;
  m_movieListOffset = movieList;
  return true;
}

bool COwnMovieIndex::ReadChunk(IAviByteSource& source, const AviIndexEntry& entry, std::vector<std::uint8_t>& buffer,
                               std::uint32_t maxBytes) const {
  // Index offsets count from the movi list type, so the chunk header sits at that offset plus the
  // stored list offset.
  const std::uint64_t position = m_movieListOffset + entry.offset;
  std::uint8_t head[kChunkHeaderBytes];
  if (entry.size > maxBytes || !source.ReadAt(position, head, sizeof head)) return false;
  // The chunk header in the file must repeat the entry's id and size.
  if (GetLe32(head) != entry.chunkId || GetLe32(head + 4) != entry.size) return false;
  const std::uint64_t data = position + kChunkHeaderBytes;
  if (data > source.Length() || entry.size > source.Length() - data) return false;
  // An odd size gets one pad byte. A size of 7 needs 8 bytes plus kReadAheadBytes.
  const std::size_t padded = static_cast<std::size_t>(entry.size) + (entry.size & 1u);
  const std::size_t needed = padded + kReadAheadBytes;
  // The buffer grows but never shrinks, so a reused buffer keeps its largest size.
  if (buffer.size() < needed) buffer.resize(needed);
  if (entry.size > 0 && !source.ReadAt(data, buffer.data(), entry.size)) return false;
  // Zeroes the pad byte and the read-ahead bytes; anything past needed keeps earlier content.
  std::memset(buffer.data() + entry.size, 0, needed - entry.size);
  return true;
}
