/*
 * Steps through the records from the end of the header, checking every read against the header's
 * length and the source's current length before making it. The position is kept in m_offset and
 * moves only when a record is returned or the end is reached, so a kNeedMore step is retried from
 * the same place once more bytes exist.
 */
#include "media/qmv_walker.h"

#include <limits>

#include "media/little_endian.h"

namespace {
constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();
}  // namespace

CQmvWalker::CQmvWalker(const QmvHeader& header)
    : m_limit(header.totalLength == 0 ? kNoLimit : header.totalLength),
      m_headerDamaged(header.totalLength != 0 && header.totalLength < kQmvHeaderBytes) {}

bool CQmvWalker::Fits(std::uint64_t offset, std::uint64_t size, std::uint64_t available, EQmvStep& stop) {
  const std::uint64_t end = offset + size;  // offsets stay below 2^33, sizes below 2^32
  // The header's length is checked first, so a record that can never fit is reported as damage
  // even before its bytes arrive.
  if (end > m_limit) {
    stop = EQmvStep::kDamaged;
    return false;
  }
  if (end > available) {
    m_needed = end;
    stop = EQmvStep::kNeedMore;
    return false;
  }
  return true;
}

EQmvStep CQmvWalker::Next(IAviByteSource& source) {
  if (m_headerDamaged) return EQmvStep::kDamaged;
  std::uint64_t offset = m_offset;
  for (;;) {
    if (offset == m_limit) {
      m_offset = offset;
      return EQmvStep::kEnd;
    }
    const std::uint64_t available = source.Length();
    EQmvStep stop = EQmvStep::kNeedMore;
    std::uint8_t head[kQmvVideoRecordHeadBytes];
    if (!Fits(offset, 4, available, stop)) return stop;
    if (!source.ReadAt(offset, head, 4)) return EQmvStep::kReadFailed;
    const std::uint32_t type = GetLe32(head);
    std::uint32_t headBytes = 0;
    if (type == kQmvSoundRecord) {
      headBytes = kQmvSoundRecordHeadBytes;
    } else if (type == kQmvVideoRecord) {
      headBytes = kQmvVideoRecordHeadBytes;
    } else {
      offset += 4;
      continue;
    }
    if (!Fits(offset, headBytes, available, stop)) return stop;
    if (!source.ReadAt(offset + 4, head + 4, headBytes - 4)) return EQmvStep::kReadFailed;
    QmvRecord record;
    record.type = type;
    record.flags = type == kQmvVideoRecord ? GetLe32(head + 4) : 0;
    // The payload length is the last head word for both kinds, while flags exist only in the video
    // head.
    record.length = GetLe32(head + headBytes - 4);
    record.payloadOffset = offset + headBytes;
    if (!Fits(record.payloadOffset, record.length, available, stop)) return stop;
    m_record = record;
    m_offset = record.payloadOffset + record.length;
    ++(type == kQmvSoundRecord ? m_soundRecords : m_videoRecords);
    return EQmvStep::kRecord;
  }
}
