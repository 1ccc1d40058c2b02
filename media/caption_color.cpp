/*
 * The value is trimmed, one pair of matching outer quotes is stripped, and the colour names are
 * tried without regard to case. After that, six hex digits with an optional leading '#' are tried.
 * Any other value returns current, and black, whether given by name or as hex, comes back as
 * kDarkestVisible.
 */
#include "media/caption_color.h"

#include <array>
#include <cctype>
#include <string>

namespace {

struct SNamedColor {
  const char* name;
  SCaptionColor color;
};

constexpr SCaptionColor kDarkestVisible{1, 1, 1};

constexpr std::array<SNamedColor, 8> kNamedColors{{
    {"YELLOW", {255, 255, 0}},
    {"WHITE", {255, 255, 255}},
    {"BLACK", kDarkestVisible},
    {"BLUE", {0, 0, 255}},
    {"RED", {255, 0, 0}},
    {"GREEN", {0, 255, 0}},
    {"CYAN", {0, 255, 255}},
    {"MAGENTA", {255, 0, 255}},
}};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string_view Trim(std::string_view value) {
  auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!value.empty() && isSpace(value.front())) value.remove_prefix(1);
  while (!value.empty() && isSpace(value.back())) value.remove_suffix(1);
  return value;
}

}  // namespace

SCaptionColor CaptionColorFromValue(std::string_view value, SCaptionColor current) {
  value = Trim(value);
  // Only matching quotes are stripped: 'red' loses them, "red' keeps them. The inside is trimmed a
  // second time.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = Trim(value.substr(1, value.size() - 2));

  std::string upper(value);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const SNamedColor& named : kNamedColors)
    if (upper == named.name) return named.color;

  if (!value.empty() && value.front() == '#') value.remove_prefix(1);
  // Exactly six characters must remain after the '#', so "#FFF" or "FF80001" return current.
  if (value.size() != 6) return current;
  uint8_t bytes[3];
  for (int i = 0; i < 3; ++i) {
    const int high = HexDigit(value[2 * i]);
    const int low = HexDigit(value[2 * i + 1]);
    if (high < 0 || low < 0) return current;
    // Each pair is high digit × 16 + low digit, so "FF8000" gives 255, 128, 0.
    bytes[i] = static_cast<uint8_t>(high * 16 + low);
  }
  SCaptionColor color{bytes[0], bytes[1], bytes[2]};
  // Hex 000000 gets the same substitute as the word BLACK.
  if (color == SCaptionColor{0, 0, 0}) color = kDarkestVisible;
  return color;
}
