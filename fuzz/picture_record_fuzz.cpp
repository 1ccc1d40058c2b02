// The block maker's work-file record reader over any bytes: a record it
// gives holds exactly width × height × 3 pixel bytes.
#include <cstddef>
#include <cstdint>

#include "drovitong/makers/picture_work_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto record = ParsePictureRecord({data, size});
  if (record && record->pixels.size() != static_cast<std::size_t>(record->width) * record->height * 3)
    __builtin_trap();
  return 0;
}
