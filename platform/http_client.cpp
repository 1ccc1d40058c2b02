/*
 * Fetches a URL with one libcurl easy handle per call. The body is collected into the result up to
 * a byte cap, and an early end at that cap still counts as a received response. libcurl's global
 * init runs once per process through call_once.
 */
#include "platform/http_client.h"

#include <curl/curl.h>

#include <mutex>

#include "platform/http_error_text.h"

namespace {

struct Sink {
  HttpResult* result;
  size_t maxBytes;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t bytes = size * count;
  // Example: maxBytes 10, 8 bytes held, a 5-byte chunk arrives. room is 2, so 2 bytes are appended
  // and truncated is set.
  const size_t room = sink->maxBytes - sink->result->body.size();
  if (bytes > room) {
    sink->result->body.append(data, room);
    sink->result->truncated = true;
    // A return shorter than the chunk makes curl stop the transfer with CURLE_WRITE_ERROR, which
    // HttpGet accepts when truncated is set.
    return 0;  // enough: ends the transfer
  }
  sink->result->body.append(data, bytes);
  return bytes;
}

}  // namespace

HttpResult HttpGet(std::string_view url, const HttpOptions& options) {
  static std::once_flag init;
  std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  HttpResult result;
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    result.error = HttpFailureText(CURLE_FAILED_INIT);
    return result;
  }
  const std::string address(url);
  Sink sink{&result, options.maxBytes};
  curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  // Keeps libcurl from using signals for its timeouts, which matters when this runs off the main
  // thread.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  const CURLcode code = curl_easy_perform(curl);
  // A transfer ended by the size cap still counts as opened, with the server's status code. Any
  // other failure is reported through the text built from the curl code and the OS errno.
  if (code == CURLE_OK || (code == CURLE_WRITE_ERROR && result.truncated)) {
    result.opened = true;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
  } else {
    long osError = 0;
    curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &osError);
    result.error = HttpFailureText(code, static_cast<int>(osError));
  }
  curl_easy_cleanup(curl);
  return result;
}
