/*
 * Turns typed frames a second into a rate and a period in microseconds, and falls back to the
 * defaults for anything unusable.
 */
#include "drovi/pages/movie_record/frame_rate_text.h"

#include <charconv>

namespace {

std::string_view Trimmed(std::string_view text) {
  // Only spaces, tabs, CR and LF are trimmed.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

FrameRateChoice FrameRateFromText(std::string_view text) {
  text = Trimmed(text);
  // from_chars refuses a leading '+', so one is dropped here, and "+30" reads as 30.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long long frames = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), frames);
  // Refuses empty text, trailing text such as "30fps", zero, negatives and values above
  // kMaxFramesPerSecond.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || frames <= 0 ||
      frames > kMaxFramesPerSecond)
    return {kDefaultFramesPerSecond, kDefaultFramePeriodUs};
  const int fps = static_cast<int>(frames);
  // Integer division: 30 gives 33333 and 7 gives 142857.
  return {fps, 1000000 / fps};
}
