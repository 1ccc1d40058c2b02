// The hand-over's argument file (Drovi reads the movie to open) and answer
// file (DroviTong reads the converted movie) on arbitrary bytes: one line,
// UTF-8, cut to 2047 bytes before decoding.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "fuzz/memory_file.h"
#include "platform/text_encoding.h"
#include "platform/work_folders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static CFuzzMemoryFile file("argumentdrovi.tmp");
  const auto lines = work_folders::ReadTextLines(file.Fill(data, size), 1);
  Check(lines.has_value() && lines->size() <= 1);
  if (!lines->empty()) Check(IsValidUtf8(lines->front()) && lines->front().size() <= 3 * 2047);
  return 0;
}
