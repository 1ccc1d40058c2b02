/*
 * Parses an HTTP response head one line at a time, as libcurl delivers it, into
 * HttpResponseHeaders. AddHttpHeaderLine either resets the record on a status line or routes a
 * "Name: value" line to the parser for one of the four headers it keeps. The helpers trim blanks,
 * compare names case-blind in ASCII and read strict unsigned decimals. A malformed value therefore
 * becomes nullopt rather than a partial number.
 */
#include "platform/http_response_headers.h"

#include <charconv>

namespace {

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The whole of text as a decimal number (no sign, no blanks).
std::optional<std::uint64_t> ParseDecimal(std::string_view text) {
  // The digit loop rejects empty text, signs and blanks, which from_chars would partly accept or
  // stop at. from_chars then catches overflow: "18446744073709551616" gives result_out_of_range
  // and so nullopt.
  if (text.empty()) return std::nullopt;
  for (char c : text)
    if (!IsDigit(c)) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<long> ParseHttpStatusLine(std::string_view line) {
  line = Trim(line);
  // Only the version prefix and a three-digit code are checked, and the reason phrase is ignored.
  // "HTTP/2 200" gives 200. "HTTP/1.1 2000" fails because its fourth character is not a space.
  // "HTTP/1.1 099" fails as below 100.
  if (line.substr(0, 5) != "HTTP/") return std::nullopt;
  const size_t space = line.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  std::string_view rest = line.substr(space + 1);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  if (rest.size() < 3 || !IsDigit(rest[0]) || !IsDigit(rest[1]) || !IsDigit(rest[2])) return std::nullopt;
  if (rest.size() > 3 && rest[3] != ' ') return std::nullopt;
  const long status = (rest[0] - '0') * 100 + (rest[1] - '0') * 10 + (rest[2] - '0');
  if (status < 100) return std::nullopt;
  return status;
}

std::optional<std::uint64_t> ParseHttpContentLength(std::string_view value) {
  return ParseDecimal(Trim(value));
}

std::optional<HttpContentRange> ParseHttpContentRange(std::string_view value) {
  value = Trim(value);
  if (value.size() < 6 || !EqualsIgnoringCase(value.substr(0, 6), "bytes ")) return std::nullopt;
  value = Trim(value.substr(6));
  const size_t dash = value.find('-');
  const size_t slash = value.find('/');
  if (dash == std::string_view::npos || slash == std::string_view::npos || slash < dash) return std::nullopt;
  const auto first = ParseDecimal(value.substr(0, dash));
  const auto last = ParseDecimal(value.substr(dash + 1, slash - dash - 1));
  if (!first || !last || *first > *last) return std::nullopt;
  HttpContentRange range{*first, *last, std::nullopt};
  const std::string_view total = value.substr(slash + 1);
  if (total != "*") {
    range.total = ParseDecimal(total);
    if (!range.total || *last >= *range.total) return std::nullopt;
  }
  return range;
}

void AddHttpHeaderLine(HttpResponseHeaders& headers, std::string_view line) {
  if (const auto status = ParseHttpStatusLine(line)) {
    // Replacing the whole record means no field from a redirect or a 1xx answer survives into the
    // final response.
    headers = HttpResponseHeaders{};
    headers.status = *status;
    return;
  }
  const size_t colon = line.find(':');
  // Lines without a colon, such as the blank line that ends a head, change nothing.
  if (colon == std::string_view::npos) return;
  const std::string_view name = Trim(line.substr(0, colon));
  const std::string_view value = Trim(line.substr(colon + 1));
  // A repeated header overwrites the earlier value. An unparsable Content-Length or Content-Range
  // resets the earlier one to nullopt.
  if (EqualsIgnoringCase(name, "Content-Length"))
    headers.contentLength = ParseHttpContentLength(value);
  else if (EqualsIgnoringCase(name, "Content-Range"))
    headers.contentRange = ParseHttpContentRange(value);
  else if (EqualsIgnoringCase(name, "ETag"))
    headers.etag = std::string(value);
  else if (EqualsIgnoringCase(name, "Last-Modified"))
    headers.lastModified = std::string(value);
}
