#pragma once
// CGifDecoder: the first image of a GIF file into a CDibImage.
class CDibImage;
class IByteReader;

class CGifDecoder {
 public:
  explicit CGifDecoder(CDibImage& owner) : m_owner(owner) {}
  int Load(IByteReader& reader);

 private:
  CDibImage& m_owner;
};
