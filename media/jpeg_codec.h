#pragma once
// CJpegCodec: JPEG files for one CDibImage.
class CDibImage;
class IByteReader;

class CJpegCodec {
 public:
  explicit CJpegCodec(CDibImage& picture) : m_picture(picture) {}
  int Load(IByteReader& reader);
  int SaveFile();

 private:
  CDibImage& m_picture;
};
