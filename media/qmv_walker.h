#pragma once
// Walks the records of a web movie (QMV) one at a time without reading
// their payloads: each step reads a type word and the record's head words
// and reports where the payload lies. A type word other than 1 or 2 is
// passed over one word at a time, so a reader resumes at the next record.
//
// The walker never reads past the file's length in header word 1 nor past
// what the source holds now: the source's Length is asked at every step, so
// a source over a download that is still growing may report what has
// arrived so far and call Next again when more has come. A word 1 of 0 (a
// file whose writing never finished) leaves the length to the source.
#include <cstdint>

#include "media/avi_byte_source.h"
#include "media/qmv_format.h"

struct QmvRecord {
  std::uint32_t type = 0;  // kQmvSoundRecord or kQmvVideoRecord
  std::uint32_t flags = 0;  // video: the frame's index flags (0x10 a key frame)
  std::uint32_t length = 0;  // payload bytes
  std::uint64_t payloadOffset = 0;
};

enum class EQmvStep {
  kRecord,  // Record() holds the next record; the walk moved past it
  kEnd,  // the walk reached header word 1
  kNeedMore,  // the next record runs past the source's bytes: NeededLength tells how far
  kDamaged,  // a record runs past header word 1, or word 1 is inside the header
  kReadFailed,  // the source could not read bytes it holds
};

class CQmvWalker {
 public:
  explicit CQmvWalker(const QmvHeader& header);

  // The next record; a step other than kRecord leaves the walk where it was.
  EQmvStep Next(IAviByteSource& source);

  const QmvRecord& Record() const { return m_record; }
  // Where the next record starts.
  std::uint64_t Offset() const { return m_offset; }
  // After kNeedMore: the source length the next record needs.
  std::uint64_t NeededLength() const { return m_needed; }
  // Records walked so far, by kind.
  std::uint32_t SoundRecords() const { return m_soundRecords; }
  std::uint32_t VideoRecords() const { return m_videoRecords; }

 private:
  // Whether [offset, offset + size) lies inside the file and the source;
  // sets the step that stops the walk when not.
  bool Fits(std::uint64_t offset, std::uint64_t size, std::uint64_t available, EQmvStep& stop);

  std::uint64_t m_limit;  // header word 1, or no limit
  bool m_headerDamaged;
  std::uint64_t m_offset = kQmvHeaderBytes;
  std::uint64_t m_needed = 0;
  QmvRecord m_record;
  std::uint32_t m_soundRecords = 0;
  std::uint32_t m_videoRecords = 0;
};
