#pragma once
// CJpegCodec: reads and writes JPEG files for one CDibImage through libjpeg.
// Grey files load as 8-bit pictures, colour files (YCbCr, RGB, CMYK, YCCK) as
// 24-bit ones; pictures are written at quality 100, baseline. Failures return 0
// with "JPEG Decoding Error!" or "JPEG Encoding Error!" in the picture's
// Message(); a file that cannot be opened fails without a message.
class CDibImage;
class IByteReader;
class IByteWriter;

class CJpegCodec {
 public:
  explicit CJpegCodec(CDibImage& owner) : m_owner(owner) {}

  // Decodes the owner's Path() at full size.
  int Load() { return LoadFile(1); }
  // Decodes the owner's Path() scaled down by 1/scaleDenominator (1, 2, 4, 8).
  int LoadFile(int scaleDenominator);
  int Load(IByteReader& reader, int scaleDenominator = 1);

  // Encodes the owner into its Path(), replacing the file.
  int SaveFile();
  int Save(IByteWriter& writer);

 private:
  int Fail(const char* message);

  CDibImage& m_owner;
};
