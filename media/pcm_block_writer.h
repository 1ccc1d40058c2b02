#pragma once
// Where DroviTong's sound sink and grabber write the PCM blocks of the audio
// object being made: the block and its size, no time.
#include <cstdint>

class IPcmBlockWriter {
 public:
  virtual ~IPcmBlockWriter() = default;
  virtual void WriteBlock(const std::uint8_t* block, std::uint32_t size) = 0;
};
