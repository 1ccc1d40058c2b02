#pragma once
// One HTTP GET whose body is handed on piece by piece as it arrives, so a
// player can start before the download ends, on libcurl. Connect and
// stall time-outs but no total time-out, an optional resume point with its
// validator, a cap on the body, and an abort that ends the transfer at once
// when the caller's stop token is triggered. Never throws.
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <stop_token>
#include <string>
#include <string_view>

#include "platform/http_response_headers.h"

struct HttpStreamOptions {
  // Above 0: ask for the body from this byte on ("Range: bytes=N-").
  std::uint64_t rangeStart = 0;
  // With a range: the ETag or Last-Modified of the earlier answer (If-Range).
  std::string ifRange;
  std::chrono::milliseconds connectTimeout{10000};
  // How long the transfer may go without a byte before it counts as broken.
  std::chrono::milliseconds stallTimeout{20000};
  // The body is read up to this many bytes; the rest is not fetched.
  std::uint64_t maxBodyBytes = std::numeric_limits<std::uint64_t>::max();
};

struct HttpStreamResult {
  enum class End {
    kComplete,   // the whole body arrived
    kFailed,     // no answer, a broken transfer, a stall or a status of 400 or more
    kStopped,    // the stop token was triggered
    kAborted,    // a callback asked to end
    kTruncated,  // maxBodyBytes were delivered and the transfer was ended there
  };
  End end = End::kFailed;
  bool opened = false;          // a response head arrived
  HttpResponseHeaders headers;  // of the last response (after redirects)
  std::uint64_t bodyBytes = 0;  // bytes handed to the body callback
  std::string error;            // the Korean reason (HttpFailureText); empty unless failed
};

class HttpStream {
 public:
  // Called once the final head is in and before the first body byte; false
  // ends the transfer (kAborted) before any body is delivered.
  using HeadersCallback = std::function<bool(const HttpResponseHeaders&)>;
  // Called with each piece of the body in order; false ends the transfer.
  using BodyCallback = std::function<bool(std::string_view piece)>;

  explicit HttpStream(std::string url, HttpStreamOptions options = {});

  void OnHeaders(HeadersCallback callback) { m_onHeaders = std::move(callback); }
  void OnBody(BodyCallback callback) { m_onBody = std::move(callback); }

  // Runs the transfer on the calling thread. Bodies of statuses of 400 or more
  // are never delivered. Redirects (http and https only) are followed.
  HttpStreamResult Run(std::stop_token stop = {});

 private:
  struct Transfer;
  static size_t HeaderLine(char* data, size_t size, size_t count, void* user);
  static size_t BodyPiece(char* data, size_t size, size_t count, void* user);

  std::string m_url;
  HttpStreamOptions m_options;
  HeadersCallback m_onHeaders;
  BodyCallback m_onBody;
};
