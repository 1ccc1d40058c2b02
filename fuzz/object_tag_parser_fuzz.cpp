// The host's page reader on arbitrary page bytes: every string it gives is
// UTF-8, class ids carry neither braces at their ends nor blanks, and the
// bag answers for every PARAM it was given.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/text_encoding.h"
#include "playerhost/object_tag_parser.h"
#include "playerhost/tag_property_bag.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const HostPage page = ParseHostPageBytes(bytes);
  Check(IsValidUtf8(page.title));
  Check(page.objects.size() <= size);
  for (const ObjectTag& object : page.objects) {
    Check(IsValidUtf8(object.classId));
    if (!object.classId.empty()) {
      Check(object.classId.front() != '{' && object.classId.back() != '}');
      Check(object.classId.front() != ' ' && object.classId.back() != ' ');
    }
    const CTagPropertyBag bag(object.params);
    for (const auto& [name, value] : object.params) {
      Check(IsValidUtf8(name) && IsValidUtf8(value));
      Check(bag.Read(name).has_value());
    }
  }
  Check(IsValidUtf8(DecodeHtmlEntities(FileTextToUtf8(bytes))));
  return 0;
}
