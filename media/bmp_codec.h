#pragma once
// CBmpCodec: reads and writes uncompressed 8-bit and 24-bit BMP files for one
// CDibImage, and reads 32-bit ones as 24-bit pictures. Failures return 0 and
// leave their text in the picture's Message().
class CDibImage;
class IByteReader;
class IByteWriter;

class CBmpCodec {
 public:
  explicit CBmpCodec(CDibImage& picture) : m_picture(picture) {}

  // Reads the picture's Path() into it.
  int Load();
  // Reads a BMP from any reader; the picture keeps the file's bit count
  // (24 for a 32-bit file).
  int Load(IByteReader& reader);
  // Writes the picture to its Path(), replacing the file.
  int Save();
  int Save(IByteWriter& writer);

 private:
  int Fail(const char* message);
  int ReadRows(IByteReader& reader, bool topDown);
  // 32-bit rows into the 24-bit picture, each pixel's fourth byte dropped.
  int ReadRows32(IByteReader& reader, bool topDown);

  CDibImage& m_picture;
};
