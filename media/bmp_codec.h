#pragma once
// CBmpCodec: reads and writes uncompressed 8-bit and 24-bit BMP files for one
// CDibImage. Failures return 0 and leave their text in the picture's Message().
class CDibImage;
class IByteReader;
class IByteWriter;

class CBmpCodec {
 public:
  explicit CBmpCodec(CDibImage& picture) : m_picture(picture) {}

  // Reads the picture's Path() into it.
  int Load();
  // Reads a BMP from any reader; the picture keeps the file's bit count.
  int Load(IByteReader& reader);
  // Writes the picture to its Path(), replacing the file.
  int Save();
  int Save(IByteWriter& writer);

 private:
  int Fail(const char* message);
  int ReadRows(IByteReader& reader, bool topDown);

  CDibImage& m_picture;
};
