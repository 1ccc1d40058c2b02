/*
 * Skips white space and a '+' that from_chars would refuse, then reads an int: "  +42x" gives 42,
 * and "x42" gives nothing.
 */
#include "platform/leading_number.h"

#include <cctype>
#include <charconv>

std::optional<int> LeadingDecimal(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  if (at < text.size() && text[at] == '+') ++at;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
  if (error != std::errc()) return std::nullopt;
  return value;
}
