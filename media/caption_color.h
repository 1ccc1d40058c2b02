#pragma once
// SCaptionColor: the colour of a subtitle caption as red, green and blue bytes
// (0-255 each). Captions are drawn over frames in which pure black (0, 0, 0) is
// the transparent key, so a caption colour is never pure black: a caption
// written black is kept as (1, 1, 1), the darkest colour that still draws.
#include <cstdint>
#include <string_view>

struct SCaptionColor {
  uint8_t red = 255;
  uint8_t green = 255;
  uint8_t blue = 255;

  friend bool operator==(const SCaptionColor&, const SCaptionColor&) = default;
};

// White, the colour of a caption that names none.
inline constexpr SCaptionColor kCaptionWhite{255, 255, 255};

// The colour a FONT tag's COLOR value names: one of the words YELLOW, WHITE,
// BLACK, BLUE, RED, GREEN, CYAN, MAGENTA in any letter case, or six hexadecimal
// digits red, green, blue ("FF8000", "#ff8000"), with or without quotes. A
// value that is neither gives `current` back unchanged.
SCaptionColor CaptionColorFromValue(std::string_view value, SCaptionColor current);
