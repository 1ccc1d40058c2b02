#include "media/tong_avi_writer.h"

#include <cstring>

namespace {

// Describes the frames DroviTong delivers, not the padded DIB that WriteVideoFrame hands on.
BitmapInfoHeader TongInputFormat(int width, int height) {
  BitmapInfoHeader format;
  format.width = width;
  format.height = height;
  format.planes = 1;
  format.bitCount = 24;
  format.compression = kCompressionRgb;
  format.sizeImage = static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 3;  // as DroviTong declares it
  return format;
}

}  // namespace

CTongAviWriter::CTongAviWriter(int width, int height, uint32_t microSecPerFrame, uint32_t rate,
                               const AviCodecSet& codecs)
    : CAviWriter(EVariant::kTong, TongInputFormat(width, height), AviFrameRate{microSecPerFrame, rate}, codecs),
      m_rowBytes(width > 0 ? static_cast<uint32_t>(width) * 3 : 0),
      m_rows(height > 0 ? static_cast<uint32_t>(height) : 0) {}

bool CTongAviWriter::WriteVideoFrame(const uint8_t* frame, uint32_t size) {
  // The base writer gets DIB rows padded to four bytes. Width 10 gives 30-byte rows and a stride
  // of 32, so each row is copied into the kept buffer. Width 8 gives 24, equal to the stride, so
  // the frame passes through unchanged.
  const uint32_t stride = DibStride(static_cast<int32_t>(m_rowBytes / 3), 24);
  if (stride == m_rowBytes || frame == nullptr) return CAviWriter::WriteVideoFrame(frame, size);
  // A frame shorter than its unpadded rows is refused. The 64-bit product keeps row bytes times
  // rows from wrapping.
  if (size < static_cast<uint64_t>(m_rowBytes) * m_rows) return false;
  // The padding bytes are never written by the row copies, so they keep the zeros this resize
  // gives them on first use. Later frames reuse the same size.
  m_paddedFrame.resize(static_cast<size_t>(stride) * m_rows);
  for (uint32_t row = 0; row < m_rows; ++row) {
    std::memcpy(m_paddedFrame.data() + static_cast<size_t>(row) * stride, frame + static_cast<size_t>(row) * m_rowBytes,
                m_rowBytes);
  }
  return CAviWriter::WriteVideoFrame(m_paddedFrame.data(), static_cast<uint32_t>(m_paddedFrame.size()));
}
