#pragma once
// The parts of an HTTP response head that decide what a download does with the
// body: the status, the declared length, the byte range and the validators a
// resume names. Pure parsing, no I/O; every number is checked for overflow and
// anything malformed is treated as absent.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// "Content-Range: bytes first-last/total" (total unknown for "*").
struct HttpContentRange {
  std::uint64_t first = 0;
  std::uint64_t last = 0;
  std::optional<std::uint64_t> total;
};

struct HttpResponseHeaders {
  long status = 0;  // 0 until a status line was seen
  std::optional<std::uint64_t> contentLength;
  std::optional<HttpContentRange> contentRange;
  std::string etag;
  std::string lastModified;
};

// "HTTP/1.1 206 Partial Content" -> 206; nullopt for anything else.
std::optional<long> ParseHttpStatusLine(std::string_view line);
// A decimal byte count, nothing else but surrounding blanks.
std::optional<std::uint64_t> ParseHttpContentLength(std::string_view value);
// "bytes 100-199/1000" or "bytes 100-199/*"; first <= last < total.
std::optional<HttpContentRange> ParseHttpContentRange(std::string_view value);

// Adds one header line as it arrives (with or without its CR LF). A status
// line starts a new head (after a redirect or an interim 1xx answer), so the
// record always describes the last response.
void AddHttpHeaderLine(HttpResponseHeaders& headers, std::string_view line);
