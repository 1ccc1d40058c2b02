#pragma once
// CGifDecoder: reads the first image of a GIF file (87a or 89a) into its owner
// CDibImage as a 24-bit picture of the logical screen's size. Pixels the image
// does not cover show red 190, green 250, blue 200; the owner also gets an
// 8-bit mask (255 see-through, 0 opaque), used for drawing when the image
// declares a transparent colour. Every read is bounded by the data; a damaged
// stream fails with 0 and no message.
#include <cstddef>
#include <cstdint>
#include <vector>

class CDibImage;
class IByteReader;

class CGifDecoder {
 public:
  explicit CGifDecoder(CDibImage& owner) : m_owner(owner) {}

  // Decodes the owner's Path().
  int LoadFile();
  int Load(IByteReader& reader);

 private:
  using ColorTable = std::vector<uint8_t>;  // 256 × red, green, blue; black past the file's entries

  int Decode();
  bool ReadColorTable(int flags, ColorTable& table);
  bool SkipSubBlocks();
  void ReadGraphicControl();
  int DecodeImage();

  CDibImage& m_owner;
  std::vector<uint8_t> m_stream;  // the file after its 6-byte signature
  size_t m_position = 0;
  int m_screenWidth = 0;
  int m_screenHeight = 0;
  ColorTable m_globalTable;
  bool m_transparent = false;
  uint8_t m_transparentIndex = 0;
};
