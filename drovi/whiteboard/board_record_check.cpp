/*
 * Validates board-file shape records before shapes are built from them. IsWholeShapeRecord checks
 * each kind's exact size from its fixed fields and counts, widened to 64 bits, and for pictures
 * hands the trailing bytes to ReadWholeJpeg. ReadWholeJpeg walks the marker segments, checking
 * each against the span's end, and yields the frame header's width and height for the
 * pixels-per-byte limit.
 */
#include "drovi/whiteboard/board_record_check.h"

#include "drovi/whiteboard/shape.h"
#include "drovi/whiteboard/text_caption.h"
#include "media/little_endian.h"

namespace {

constexpr uint8_t kMarkerStartOfImage = 0xD8;
constexpr uint8_t kMarkerEndOfImage = 0xD9;
constexpr uint8_t kMarkerStartOfScan = 0xDA;
constexpr uint8_t kMarkerTem = 0x01;

// Big-endian, the order in which JPEG segment lengths and sizes are stored.
uint16_t GetBe16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

bool IsRestartMarker(uint8_t marker) { return marker >= 0xD0 && marker <= 0xD7; }

// Start-of-frame markers: C0-CF but C4 (Huffman tables), C8 (reserved) and
// CC (arithmetic conditioning).
bool IsFrameMarker(uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Record layouts after the 12-byte header.
constexpr uint64_t kFramedRecordSize = kShapeRecordHeaderSize + kShapeFrameFieldsSize;  // 41
constexpr uint64_t kPictureFieldsEnd = 32;  // header, rectangle, n
constexpr uint64_t kPenFieldsSize = 25;     // header, width, colour, n, closing zero
constexpr size_t kPictureCountOffset = 28;
constexpr size_t kPenCountOffset = 20;

}  // namespace

bool ReadWholeJpeg(std::span<const uint8_t> jpeg, JpegFrameSize* size) {
  const uint8_t* d = jpeg.data();
  const size_t end = jpeg.size();
  if (end < 4 || d[0] != 0xFF || d[1] != kMarkerStartOfImage) return false;
  size_t pos = 2;
  bool frame = false;
  bool scan = false;
  for (;;) {
    // A marker: 0xFF, any fill bytes 0xFF, the code.
    if (pos >= end || d[pos] != 0xFF) return false;
    while (pos < end && d[pos] == 0xFF) ++pos;
    if (pos >= end) return false;
    const uint8_t marker = d[pos++];
    if (marker == kMarkerEndOfImage) return frame && scan;
    // TEM and restart markers carry no length field.
    if (marker == kMarkerTem || IsRestartMarker(marker)) continue;  // no segment
    if (marker == kMarkerStartOfImage || marker == 0x00) return false;
    if (end - pos < 2) return false;
    const size_t length = GetBe16(d + pos);
    // The length counts its own two bytes, so the segment ends at pos + length, within the bytes.
    if (length < 2 || length > end - pos) return false;
    if (IsFrameMarker(marker)) {
      // Precision, height, width.
      if (frame || length < 7) return false;
      const uint32_t height = GetBe16(d + pos + 3);
      const uint32_t width = GetBe16(d + pos + 5);
      if (width == 0 || height == 0) return false;
      if (size != nullptr) *size = {width, height};
      frame = true;
    }
    pos += length;
    if (marker != kMarkerStartOfScan) continue;
    if (!frame) return false;
    // The entropy-coded data runs to the next marker that is neither a
    // stuffed zero nor a restart marker.
    for (;;) {
      while (pos < end && d[pos] != 0xFF) ++pos;
      if (end - pos < 2) return false;
      const uint8_t next = d[pos + 1];
      // 0xFF 0x00 is a stuffed data byte and a restart marker sits inside the scan; for 0xFF 0xFF
      // the position steps one byte, so the later 0xFF starts the marker.
      if (next == 0x00 || IsRestartMarker(next)) {
        pos += 2;
      } else if (next == 0xFF) {
        ++pos;
      } else {
        break;
      }
    }
    scan = true;
  }
}

bool IsWholeShapeRecord(uint32_t kind, std::span<const uint8_t> record) {
  const uint64_t size = record.size();
  switch (kind) {
    case kShapeLine:
    case kShapeBox:
    case kShapeEllipse: return size == kFramedRecordSize;
    case kShapeText: return size == kTextRecordSize;
    case kShapePen:
    case kShapeHighlighter: {
      if (size < kPenFieldsSize) return false;
      const uint64_t points = GetLe32(record.data() + kPenCountOffset);
      // For example, 3 points make 25 + 24 = 49 bytes.
      return kPenFieldsSize + 8 * points == size;
    }
    case kShapePicture: {
      if (size < kPictureFieldsEnd) return false;
      const uint64_t length = GetLe32(record.data() + kPictureCountOffset);
      // The n JPEG bytes follow the 32 fixed bytes: n = 5000 needs a 5032-byte record.
      if (kPictureFieldsEnd + length != size) return false;
      JpegFrameSize frame;
      if (!ReadWholeJpeg(record.subspan(kPictureFieldsEnd), &frame)) return false;
      // A 1000-byte JPEG may claim at most 128000 pixels, such as 400 × 320.
      return uint64_t{frame.width} * frame.height <= kMaxPicturePixelsPerJpegByte * length;
    }
    default: return false;
  }
}
