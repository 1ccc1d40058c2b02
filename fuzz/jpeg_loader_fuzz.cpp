// The JPEG reader on arbitrary bytes.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "fuzz/picture_fuzz_load.h"

namespace {

struct HeaderError {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

[[noreturn]] void JumpBack(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<HeaderError*>(cinfo->err)->jump, 1);
}
void KeepQuiet(j_common_ptr) {}

// The frame size the header announces, 0 when no header can be read.
uint64_t DeclaredPixels(const uint8_t* data, size_t size) {
  jpeg_decompress_struct cinfo{};
  HeaderError error;
  cinfo.err = jpeg_std_error(&error.pub);
  error.pub.error_exit = JumpBack;
  error.pub.output_message = KeepQuiet;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return 0;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  const uint64_t pixels = static_cast<uint64_t>(cinfo.image_width) * cinfo.image_height;
  jpeg_destroy_decompress(&cinfo);
  return pixels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Frames of many megapixels only make the run slow.
  if (DeclaredPixels(data, size) > (1u << 20)) return 0;
  LoadAndDrawPicture(data, size, EPictureFormat::kJpeg);
  return 0;
}
