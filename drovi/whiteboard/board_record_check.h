#pragma once
// The checks a board file's shape record passes before a shape is made from
// it. The file comes from outside, so every amount in a record is checked
// against the record's own size (computed in 64 bits, so no count can wrap),
// and a picture must be a whole JPEG file of a size its bytes can account for.
#include <cstdint>
#include <span>

// The JPEG file of a picture record: its size as its frame header gives it.
struct JpegFrameSize {
  uint32_t width = 0;
  uint32_t height = 0;
};

// Walks the JPEG's marker segments from the start-of-image marker through the
// scans to the end-of-image marker; false when any segment runs past the
// bytes, when no frame header or no scan comes first, or when the bytes end
// before the end-of-image marker (a file cut short). Bytes after the end
// marker are allowed.
bool ReadWholeJpeg(std::span<const uint8_t> jpeg, JpegFrameSize* size);

// Board files store their pictures as baseline JPEG at quality 100, which
// spends at least 4 bytes on a 16 × 16
// block, however plain the picture: 64 pixels a byte. A picture claiming far
// more pixels than its bytes could hold is refused before it is decoded.
inline constexpr uint64_t kMaxPicturePixelsPerJpegByte = 128;

// Whether a record of a known kind (1-7) is whole: its size is exactly what
// its fields give (41 for lines, boxes and ellipses, 2149 for texts, 32 + n
// for pictures, 25 + 8n for pen and highlighter strokes), and a picture's n
// bytes are a whole JPEG of a believable size. record holds the whole record,
// its three header fields included.
bool IsWholeShapeRecord(uint32_t kind, std::span<const uint8_t> record);
