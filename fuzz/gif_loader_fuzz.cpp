// The GIF reader on arbitrary bytes.
#include "fuzz/picture_fuzz_load.h"
#include "media/little_endian.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Screens of many megapixels only make the run slow.
  if (size >= 10 && static_cast<uint64_t>(GetLe16(data + 6)) * GetLe16(data + 8) > (1u << 22)) {
    return 0;
  }
  LoadAndDrawPicture(data, size, EPictureFormat::kGif);
  return 0;
}
