/*
 * Keeps a picture shape's image and turns it to and from a record holding its rectangle and JPEG
 * bytes. ComputeRecordSize must run before WriteRecordBody. It fixes the bytes in m_jpeg, taken
 * from bytes handed over by UseEncodedJpeg or from encoding the image at that moment, and
 * WriteRecordBody copies exactly those bytes. DropRecordData frees both buffers afterwards.
 */
#include "drovi/whiteboard/picture_shape.h"

#include <cstring>

#include "media/byte_io.h"
#include "media/jpeg_codec.h"
#include "media/little_endian.h"

namespace {

// Collects the encoder's output in memory.
class CVectorByteWriter : public IByteWriter {
 public:
  explicit CVectorByteWriter(std::vector<uint8_t>& out) : m_out(out) {}
  // Never fails, so an encode can fail only inside the codec.
  bool Write(const void* data, size_t size) override {
    const auto* bytes = static_cast<const uint8_t*>(data);
    m_out.insert(m_out.end(), bytes, bytes + size);
    return true;
  }
  bool Flush() override { return true; }

 private:
  std::vector<uint8_t>& m_out;
};

constexpr size_t kPictureFieldsSize = 20;

}  // namespace

void CPictureShape::DrawOffset(QPainter& painter, int dx, int dy) const {
  if (Hidden() || m_image.IsEmpty()) return;
  // Normalized so that a rectangle stored with its sides swapped still draws; the whole image is
  // stretched into it.
  const CShapeRect r = m_rect.Normalized().Shifted(-dx, -dy);
  m_image.Draw(0, 0, m_image.Width(), m_image.Height(), r.left, r.top, r.right, r.bottom, painter);
}

void CPictureShape::DrawHighlight(QPainter& painter) const { DrawOffset(painter, 0, 0); }

bool CPictureShape::LoadFile(const std::string& path) {
  // Any failure, or an image with no pixels, leaves an empty image rather than a half-loaded one.
  if (!m_image.LoadFile(path) || m_image.IsEmpty()) {
    m_image = CDibImage();
    return false;
  }
  SetRect(0, 0, m_image.Width(), m_image.Height());
  return true;
}

bool CPictureShape::CreateBlank(int width, int height) {
  // On failure the image is reset and the rectangle keeps its old value.
  if (!m_image.Create(width, height, 24, 255)) {
    m_image = CDibImage();
    return false;
  }
  SetRect(0, 0, width, height);
  return true;
}

std::vector<uint8_t> CPictureShape::EncodeJpeg(CDibImage& image) {
  std::vector<uint8_t> jpeg;
  if (image.IsEmpty()) return jpeg;
  CVectorByteWriter writer(jpeg);
  // A failed encode clears any partial output, so an empty result means no JPEG.
  if (!CJpegCodec(image).Save(writer)) jpeg.clear();
  return jpeg;
}

void CPictureShape::UseEncodedJpeg(std::vector<uint8_t> jpeg) {
  m_encoded = std::move(jpeg);
  m_hasEncoded = true;
}

size_t CPictureShape::ComputeRecordSize() {
  // The record is sized and then built: both use the bytes given, which go
  // with the record (DropRecordData).
  if (m_hasEncoded) {
    // Copied rather than moved, so the handed-over bytes stay until DropRecordData or
    // ForgetEncodedJpeg.
    m_jpeg = m_encoded;
  } else {
    m_jpeg = EncodeJpeg(m_image);
  }
  // Example: 5,000 JPEG bytes give a record of header size + 20 + 5,000.
  return kShapeRecordHeaderSize + kPictureFieldsSize + m_jpeg.size();
}

void CPictureShape::WriteRecordBody(uint8_t* body) const {
  const int32_t rect[] = {m_rect.left, m_rect.top, m_rect.right, m_rect.bottom};
  for (int i = 0; i < 4; ++i) PutLe32(body + 4 * i, static_cast<uint32_t>(rect[i]));
  PutLe32(body + 16, static_cast<uint32_t>(m_jpeg.size()));
  // The four rectangle sides sit at 0 to 12, the length at 16 and the JPEG bytes from 20.
  if (!m_jpeg.empty()) std::memcpy(body + kPictureFieldsSize, m_jpeg.data(), m_jpeg.size());
}

bool CPictureShape::ReadRecordBody(std::span<const uint8_t> body) {
  if (body.size() < kPictureFieldsSize) return false;
  const uint8_t* p = body.data();
  m_rect = {ClampCoordinate(GetLeInt32(p)), ClampCoordinate(GetLeInt32(p + 4)),
            ClampCoordinate(GetLeInt32(p + 8)), ClampCoordinate(GetLeInt32(p + 12))};
  const size_t length = GetLe32(p + 16);
  // The stated length must fit in what follows the 20 fixed bytes; the size check above keeps this
  // subtraction from underflowing.
  if (length > body.size() - kPictureFieldsSize) {
    m_image = CDibImage();
    return false;
  }
  // The rectangle read above stays even when the picture fails to load.
  if (!m_image.LoadMemory(p + kPictureFieldsSize, length, EPictureFormat::kJpeg)) {
    m_image = CDibImage();
    return false;
  }
  return true;
}
