/*
 * Implements the base shape's record handling. BuildRecord sizes the record through the kind's
 * ComputeRecordSize, writes the 12-byte header and lets WriteRecordBody fill the rest of a zeroed
 * buffer, which the shape keeps until FreeRecord. LoadRecord takes only the identifier from the
 * header and hands the remaining bytes to ReadRecordBody. The frame-field helpers write and read
 * the 29-byte block shared by several kinds, clamping what comes from a file.
 */
#include "drovi/whiteboard/shape.h"

#include <algorithm>

#include "media/little_endian.h"

// Example: 5,000,000 becomes 1,048,576 (1 << 20), and -2,000,000 becomes -1,048,576.
int32_t ClampCoordinate(int32_t value) {
  return std::clamp(value, -kMaxShapeCoordinate, kMaxShapeCoordinate);
}

void CShape::DrawOffset(QPainter&, int, int) const {}
void CShape::DrawHighlight(QPainter&) const {}
void CShape::Move(int, int) {}

uint32_t CShape::RecordSize() {
  m_recordSize = static_cast<uint32_t>(ComputeRecordSize());
  return m_recordSize;
}

const uint8_t* CShape::BuildRecord() {
  RecordSize();
  // Zero-filled first, so any byte a kind's body leaves unwritten, such as the padding of a text
  // field, goes out as zero.
  m_record.assign(m_recordSize, 0);
  PutLe32(m_record.data(), m_recordSize);
  PutLe32(m_record.data() + 4, m_kind);
  PutLe32(m_record.data() + 8, m_id);
  WriteRecordBody(m_record.data() + kShapeRecordHeaderSize);
  return m_record.data();
}

void CShape::FreeRecord() {
  m_record.clear();
  m_record.shrink_to_fit();
  m_recordSize = 0;
  DropRecordData();
}

// The size and kind at offsets 0 and 4 are not read here, only the identifier at offset 8; the
// kind comes from the shape's class.
bool CShape::LoadRecord(std::span<const uint8_t> record) {
  if (record.size() < kShapeRecordHeaderSize) return false;
  m_id = GetLe32(record.data() + 8);
  return ReadRecordBody(record.subspan(kShapeRecordHeaderSize));
}

void CShape::WriteFrameFields(uint8_t* out) const {
  const int32_t rect[] = {m_rect.left, m_rect.top, m_rect.right, m_rect.bottom};
  for (int i = 0; i < 4; ++i) PutLe32(out + 4 * i, static_cast<uint32_t>(rect[i]));
  PutLe32(out + 16, static_cast<uint32_t>(m_penWidth));
  PutLe32(out + 20, m_penColor);
  PutLe32(out + 24, m_fillColor);
  out[28] = m_hollow ? 1 : 0;
}

bool CShape::ReadFrameFields(std::span<const uint8_t> in) {
  if (in.size() < kShapeFrameFieldsSize) return false;
  const uint8_t* p = in.data();
  m_rect = {ClampCoordinate(GetLeInt32(p)), ClampCoordinate(GetLeInt32(p + 4)),
            ClampCoordinate(GetLeInt32(p + 8)), ClampCoordinate(GetLeInt32(p + 12))};
  // Read as unsigned, so a stored 0xFFFFFFFF becomes 1000 rather than a negative width.
  m_penWidth = static_cast<int>(std::min<uint32_t>(GetLe32(p + 16), kMaxPenWidth));
  // Only the low 24 bits (blue, green, red) are kept; the high byte of the stored value is
  // dropped.
  m_penColor = GetLe32(p + 20) & 0xFFFFFF;
  m_fillColor = GetLe32(p + 24) & 0xFFFFFF;
  // Any nonzero byte counts as hollow.
  m_hollow = p[28] != 0;
  return true;
}
