/*
 * Checks a section's start and end against the movie's total, and reads a seconds field into a
 * finite number.
 */
#include "drovi/pages/movie_record/section_check.h"

#include <charconv>
#include <cmath>
#include <string>

const char* SectionError(double start, double end, double total) {
  if (start > end) return kSectionStartAfterEnd;
  if (start < 0) return kSectionStartNegative;
  if (end > total) return kSectionEndAfterTotal;
  return nullptr;
}

std::optional<double> ParseSeconds(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  double value = 0;
  // Fixed format only, and the whole trimmed text must be consumed, so "1e3" or "12s" fail;
  // infinite results are refused too.
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}
