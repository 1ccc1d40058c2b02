// The response-head parsing that decides a download's resumes and bounds, on
// arbitrary header text: one line at a time as libcurl hands them over, and
// each value straight to its own parser. A range that passes always has
// first <= last < total.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/http_response_headers.h"

namespace {

void CheckRange(const std::optional<HttpContentRange>& range) {
  if (!range) return;
  if (range->first > range->last) std::abort();
  if (range->total && range->last >= *range->total) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  HttpResponseHeaders headers;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start + 1);
    AddHttpHeaderLine(headers, line);
    CheckRange(headers.contentRange);
    if (headers.status != 0 && (headers.status < 100 || headers.status > 999)) std::abort();
    ParseHttpStatusLine(line);
    ParseHttpContentLength(line);
    CheckRange(ParseHttpContentRange(line));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return 0;
}
