#pragma once
// CPictureShape (kind 6): a picture stretched into its rectangle.
// Record (32 + n bytes): header; left, top, right, bottom; n; n bytes of the
// picture as a JPEG file.
#include <string>
#include <vector>

#include "drovi/whiteboard/shape.h"
#include "media/dib_image.h"

class CPictureShape : public CShape {
 public:
  void DrawOffset(QPainter& painter, int dx, int dy) const override;
  // The same as drawing plainly.
  void DrawHighlight(QPainter& painter) const override;
  void Move(int dx, int dy) override { m_rect = m_rect.Shifted(dx, dy); }

  // Loads a BMP, JPEG or GIF file by its extension; the rectangle becomes
  // (0, 0, width, height). False (and no picture) when it does not load.
  bool LoadFile(const std::string& path);
  // A 24-bit picture of width × height, every byte 255, and the rectangle
  // (0, 0, width, height). False when the size makes no picture.
  bool CreateBlank(int width, int height);

  CDibImage& Image() { return m_image; }
  const CDibImage& Image() const { return m_image; }

  // The picture as a JPEG file, from any copy of it: a board save encodes
  // copies while the board is unlocked. Empty when it cannot be encoded.
  static std::vector<uint8_t> EncodeJpeg(CDibImage& image);
  // JPEG bytes of the picture as it is now, written by the next record
  // instead of encoding the picture then (until the record is freed or
  // ForgetEncodedJpeg).
  void UseEncodedJpeg(std::vector<uint8_t> jpeg);
  // Drops bytes given to UseEncodedJpeg and not yet written.
  void ForgetEncodedJpeg() {
    m_encoded = {};
    m_hasEncoded = false;
  }

 protected:
  // Encodes the picture as JPEG and keeps the bytes for WriteRecordBody.
  size_t ComputeRecordSize() override;
  void WriteRecordBody(uint8_t* body) const override;
  bool ReadRecordBody(std::span<const uint8_t> body) override;
  void DropRecordData() override {
    m_jpeg = {};
    ForgetEncodedJpeg();
  }

 private:
  CDibImage m_image;
  std::vector<uint8_t> m_jpeg;
  std::vector<uint8_t> m_encoded;
  bool m_hasEncoded = false;
};
