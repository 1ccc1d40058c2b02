#pragma once
// The camera capture's entry for every raw sample its sink receives.
#include <cstddef>
#include <cstdint>

class ICamFrameOwner {
 public:
  virtual ~ICamFrameOwner() = default;
  virtual void OnFrame(const std::uint8_t* data, std::size_t length) = 0;
};
