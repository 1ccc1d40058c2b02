#pragma once
// Web movies built byte by byte for the reader's tests: a header, then
// sound, video and stray words in any order, with any word patched.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "media/little_endian.h"
#include "media/qmv_stream_header.h"

struct QmvTestRecord {
  bool sound = true;
  std::uint32_t flags = 0;
  std::uint32_t length = 0;
  std::uint64_t position = 0;
};

class CQmvTestBytes {
 public:
  CQmvTestBytes(std::uint32_t microsPerFrame = 40000, std::uint32_t width = 64, std::uint32_t height = 48,
                std::uint32_t frames = 0, std::uint32_t soundChunks = 0) {
    for (std::uint32_t w : {0u, kQmvMagic, microsPerFrame, width, height, frames + soundChunks, frames, soundChunks})
      Word(w);
  }

  CQmvTestBytes& Word(std::uint32_t value) {
    const std::size_t at = bytes.size();
    bytes.resize(at + 4);
    PutLe32(bytes.data() + at, value);
    return *this;
  }
  // Payload bytes hold fill (the record's number in tests that decode).
  CQmvTestBytes& Sound(std::uint32_t length, std::uint8_t fill = 0x11) {
    Word(kQmvSoundRecord).Word(length);
    return Payload(true, 0, length, fill);
  }
  CQmvTestBytes& Video(std::uint32_t flags, std::uint32_t length, std::uint8_t fill = 0x22) {
    Word(kQmvVideoRecord).Word(flags).Word(length);
    return Payload(false, flags, length, fill);
  }
  // Word 1 becomes the size so far.
  CQmvTestBytes& SetLength() { return Patch(0, static_cast<std::uint32_t>(bytes.size())); }
  CQmvTestBytes& Patch(std::size_t word, std::uint32_t value) {
    PutLe32(bytes.data() + word * 4, value);
    return *this;
  }
  void Save(const std::string& path) const {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }

  std::vector<std::uint8_t> bytes;
  std::vector<QmvTestRecord> records;

 private:
  CQmvTestBytes& Payload(bool sound, std::uint32_t flags, std::uint32_t length, std::uint8_t fill) {
    records.push_back({sound, flags, length, bytes.size()});
    bytes.insert(bytes.end(), length, fill);
    return *this;
  }
};
