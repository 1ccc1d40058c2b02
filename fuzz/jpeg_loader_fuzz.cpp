// The JPEG reader on arbitrary bytes.
#include "fuzz/picture_fuzz_load.h"

namespace {

// The size in the first start-of-frame marker, 0 when none is found.
uint64_t DeclaredPixels(const uint8_t* data, size_t size) {
  for (size_t i = 0; i + 9 <= size; ++i) {
    if (data[i] != 0xFF) continue;
    const uint8_t marker = data[i + 1];
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      const uint64_t height = (data[i + 5] << 8) | data[i + 6];
      const uint64_t width = (data[i + 7] << 8) | data[i + 8];
      return width * height;
    }
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Frames of many megapixels only make the run slow.
  if (DeclaredPixels(data, size) > (1u << 20)) return 0;
  LoadAndDrawPicture(data, size, EPictureFormat::kJpeg);
  return 0;
}
