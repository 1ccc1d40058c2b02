#pragma once
// HTTP reads: a whole body or the status of one GET, on libcurl.
#include <cstddef>
#include <string>
#include <string_view>

struct HttpResult {
  bool opened = false;   // a response arrived (any status)
  long status = 0;       // HTTP status code
  std::string body;      // at most maxBytes of the body
  bool truncated = false;
  std::string error;     // the Korean reason (HttpFailureText) when nothing was opened
};

struct HttpOptions {
  size_t maxBytes = 40000;
  long connectTimeoutMs = 3000;
  long totalTimeoutMs = 5000;
};

// Reads the resource; never throws. Redirects are followed.
HttpResult HttpGet(std::string_view url, const HttpOptions& options = {});
