// The protection-page parser on arbitrary page bytes: a page either fails
// with a status text or names an address, and every text it hands on is
// UTF-8 that came from the page.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "droviplayer/protection_page.h"
#include "platform/text_encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view page(reinterpret_cast<const char*>(data), size);
  const ProtectionPage parsed = ParseProtectionPage(page);
  Check(IsValidUtf8(parsed.statusText) && IsValidUtf8(parsed.message));
  if (parsed.failed) {
    Check(!parsed.statusText.empty() || parsed.message.empty());
  } else {
    Check(parsed.statusText.empty());
    Check(page.find(parsed.src) != std::string_view::npos);
    Check(parsed.src.find('<') == std::string::npos);
  }
  if (size >= kProtectionPageLimit) Check(parsed.failed && parsed.src.empty());
  return 0;
}
