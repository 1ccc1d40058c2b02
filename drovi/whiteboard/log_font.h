#pragma once
// The font of a text shape as the board file stores it: a 60-byte record
// (five int32 fields, eight bytes, a 32-byte face name). The face name is
// written as UTF-8; a name that is not valid UTF-8 is read as CP949.
#include <QFont>

#include <cstdint>
#include <string>

#include "platform/text_encoding.h"

inline constexpr int kLogFontSize = 60;
inline constexpr int kLogFontFaceSize = 32;

struct CLogFont {
  int32_t height = -10;
  int32_t width = 0;
  int32_t escapement = 0;
  int32_t orientation = 0;
  int32_t weight = 400;
  uint8_t italic = 0;
  uint8_t underline = 0;
  uint8_t strikeOut = 0;
  uint8_t charSet = 1;
  uint8_t outPrecision = 0;
  uint8_t clipPrecision = 0;
  uint8_t quality = 0;
  uint8_t pitchAndFamily = 0;
  std::string faceName = "돋움";

  // Writes the 60 bytes; the face name is cut at a character boundary so that
  // it and its terminating zero fit 32 bytes.
  void Write(uint8_t* out) const;
  // Reads the 60 bytes at in.
  static CLogFont Read(const uint8_t* in);

  // The Qt font for drawing: a negative height is the character height in
  // pixels, a positive one the cell height; weight, italic, underline and
  // strike-out carry over. "돋움" is served by the installed Korean font.
  QFont ToQFont() const;

  // The board's font for a font chosen in the dialog: its pixel height (from
  // the point size at 96 dots per inch when it has none) as a character
  // height, weight, italic, underline, strike-out and family; Korean
  // character set.
  static CLogFont FromQFont(const QFont& font);

  bool operator==(const CLogFont&) const = default;
};
