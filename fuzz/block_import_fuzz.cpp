// The block maker's import of a picture block over any bytes: every picture
// it hands over lies inside the bytes and has the header's size.
#include <cstddef>
#include <cstdint>

#include "drovitong/makers/picture_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::size_t total = 12;
  ForEachBlockPicture({data, size}, [&](std::int32_t width, std::int32_t height, std::span<const std::uint8_t> pixels) {
    if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) __builtin_trap();
    total += pixels.size();
    if (total > size) __builtin_trap();
    return true;
  });
  return 0;
}
