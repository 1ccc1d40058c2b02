// The settings-store reader on arbitrary file text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/settings_store.h"
#include "platform/text_encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // All results are dropped: parse, format and UTF-8 conversion are only run.
  settings_store::Format(settings_store::Parse(text));
  FileTextToUtf8(text);
  return 0;
}
