#pragma once
// The index-only open of a movie made by the suite: the own-movie check
// (CAviInspector::IsOwnMovieHeader), the few header fields a reader needs,
// and idx1, without reading any chunk or opening a decoder, so a movie
// without a key frame opens too. Chunks are then read one at a time through
// ReadChunk, each checked against its index entry, the caller's limit and
// the file before a byte of it is kept.
//
// This is the open and the chunk read the web movie writer needs as well;
// it belongs beside CAviInspector in media/.
#include <cstdint>
#include <vector>

#include "media/avi_byte_source.h"
#include "media/avi_index_entry.h"
#include "platform/video_codec.h"

class COwnMovieIndex {
 public:
  // Zero bytes kept behind every chunk read, for decoders that read ahead.
  static constexpr std::uint32_t kReadAheadBytes = kVideoChunkPaddingBytes;
  // The largest picture side taken.
  static constexpr std::int32_t kMaxSide = 8192;

  // False when the source is no movie of the suite, its picture size is out
  // of range or its index does not fit in the file.
  bool Open(IAviByteSource& source);

  std::int32_t Width() const { return m_width; }
  std::int32_t Height() const { return m_height; }
  std::uint32_t MicroSecPerFrame() const { return m_microSecPerFrame; }
  // The picture rate the video stream declares (dwRate ÷ dwScale, 25000 ÷
  // 1001 for the suite's 25 fps); 0 when its scale is 0.
  double DeclaredFramesPerSecond() const { return m_declaredFramesPerSecond; }
  // The offset of the "movi" list type; index offsets count from here.
  std::uint64_t MovieListOffset() const { return m_movieListOffset; }
  const std::vector<AviIndexEntry>& Entries() const { return m_entries; }

  // Reads the chunk of an entry into buffer: the entry's size in bytes, a
  // zero pad byte after an odd size, and kReadAheadBytes zeros. False (the
  // buffer's content then undefined) when the chunk's id or size in the file
  // disagrees with the entry, the size is over maxBytes, or the chunk runs
  // past the end of the file.
  bool ReadChunk(IAviByteSource& source, const AviIndexEntry& entry, std::vector<std::uint8_t>& buffer,
                 std::uint32_t maxBytes) const;

 private:
  std::int32_t m_width = 0;
  std::int32_t m_height = 0;
  std::uint32_t m_microSecPerFrame = 0;
  double m_declaredFramesPerSecond = 0;
  std::uint64_t m_movieListOffset = 0;
  std::vector<AviIndexEntry> m_entries;
};
