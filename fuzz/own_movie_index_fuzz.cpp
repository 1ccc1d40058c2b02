// DroviTong's index-only open of a movie on arbitrary bytes: the picture size
// is in range, the index fits in the file, and every chunk read agrees with
// its entry, stays inside the file and has its read-ahead zeros.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "drovitong/timeline/own_movie_index.h"
#include "fuzz/fuzz_check.h"
#include "media/avi_byte_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CAviMemorySource source(data, size);
  COwnMovieIndex index;
  if (!index.Open(source)) return 0;
  Check(index.Width() > 0 && index.Width() <= COwnMovieIndex::kMaxSide);
  Check(index.Height() > 0 && index.Height() <= COwnMovieIndex::kMaxSide);
  Check(index.Entries().size() * 16 <= size);
  std::vector<std::uint8_t> buffer;
  for (const AviIndexEntry& entry : index.Entries()) {
    if (!index.ReadChunk(source, entry, buffer, 1u << 20)) continue;
    const std::size_t end = entry.size + (entry.size & 1u) + COwnMovieIndex::kReadAheadBytes;
    Check(entry.size <= size && buffer.size() >= end);
    for (std::size_t i = entry.size; i < end; ++i) Check(buffer[i] == 0);
  }
  return 0;
}
