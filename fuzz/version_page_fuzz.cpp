// Drovi's update check on arbitrary version pages: a page announces the same
// version with the UTF-8 mark put before it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "drovi/app/drovi_app.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string page(reinterpret_cast<const char*>(data), size);
  const std::optional<int> version = VersionOfPage(page);
  if (!page.starts_with("\xEF\xBB\xBF")) Check(VersionOfPage("\xEF\xBB\xBF" + page) == version);
  return 0;
}
