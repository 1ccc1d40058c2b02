// The BMP reader on arbitrary bytes.
#include "fuzz/picture_fuzz_load.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LoadAndDrawPicture(data, size, EPictureFormat::kBmp);
  return 0;
}
