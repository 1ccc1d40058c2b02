#pragma once
// Where a decoder keeps the last picture it gave, so that a chunk without a
// picture leaves that picture in the caller's buffer. The picture is kept in
// a copy of the decoder's own, or, while the caller vouches that it keeps the
// buffer it decodes into unchanged (VideoDecodeBuffers::pictureKept), only in
// that buffer: decoding into one such buffer then copies no picture at all.
#include <cstdint>
#include <span>
#include <vector>

class CLastDecodedPicture {
 public:
  explicit CLastDecodedPicture(size_t bytes) : m_bytes(bytes) {}

  // Whether picture is the buffer of the previous decode and the caller
  // vouches that it is unchanged since: it then holds the last picture.
  bool IsHeldBy(std::span<const uint8_t> picture, bool vouched) const {
    return vouched && picture.data() == m_buffer;
  }
  // A decode that wrote a new picture into picture; held: IsHeldBy said so,
  // and the caller keeps the buffer until the next decode.
  void Decoded(std::span<const uint8_t> picture, bool held);
  // A decode that wrote nothing into picture: the last picture (if any) is
  // put there unless it is there already.
  void NotDecoded(std::span<uint8_t> picture, bool held);

 private:
  size_t m_bytes;
  const uint8_t* m_buffer = nullptr;  // the buffer of the previous decode
  bool m_inBuffer = false;            // it holds the last picture, vouched for until the next decode
  bool m_inCopy = false;              // m_copy holds the last picture
  std::vector<uint8_t> m_copy;
};
