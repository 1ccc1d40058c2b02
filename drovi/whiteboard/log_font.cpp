/*
 * Converts the 60-byte font record to and from its fields, and between the record and a QFont.
 * Write and Read use the same layout: five little-endian int32 fields at offsets 0 to 16, eight
 * single bytes at 20 to 27, then the face name from 28, zero-padded.
 */
#include "drovi/whiteboard/log_font.h"

#include <cmath>

#include <QString>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "media/little_endian.h"
#include "platform/text_encoding.h"

void CLogFont::Write(uint8_t* out) const {
  // Zeroing first leaves the unused face bytes, the terminator included, as zeros.
  std::memset(out, 0, kLogFontSize);
  const int32_t fields[] = {height, width, escapement, orientation, weight};
  for (int i = 0; i < 5; ++i) PutLe32(out + 4 * i, static_cast<uint32_t>(fields[i]));
  const uint8_t bytes[] = {italic,        underline,     strikeOut, charSet,
                           outPrecision, clipPrecision, quality,   pitchAndFamily};
  std::memcpy(out + 20, bytes, sizeof bytes);
  // The name is cut to at most 31 bytes, so byte 59 always stays zero.
  const std::string face = CutUtf8(faceName, kLogFontFaceSize - 1);
  std::memcpy(out + 28, face.data(), face.size());
}

CLogFont CLogFont::Read(const uint8_t* in) {
  CLogFont font;
  font.height = GetLeInt32(in);
  font.width = GetLeInt32(in + 4);
  font.escapement = GetLeInt32(in + 8);
  font.orientation = GetLeInt32(in + 12);
  font.weight = GetLeInt32(in + 16);
  font.italic = in[20];
  font.underline = in[21];
  font.strikeOut = in[22];
  font.charSet = in[23];
  font.outPrecision = in[24];
  font.clipPrecision = in[25];
  font.quality = in[26];
  font.pitchAndFamily = in[27];
  const char* face = reinterpret_cast<const char*>(in + 28);
  // strnlen stops at 32 bytes, so a name without a terminator is still bounded by the record.
  font.faceName = FileTextToUtf8(std::string(face, strnlen(face, kLogFontFaceSize)));
  return font;
}

QFont CLogFont::ToQFont() const {
  QFont font(QString::fromStdString(faceName));
  // GDI maps 0 to a default size of about 12 pixels.
  const int pixels = height == 0 ? 12 : std::abs(height);
  font.setPixelSize(std::max(1, pixels));
  // A weight of 0 or below leaves Qt's default weight.
  if (weight > 0) font.setWeight(static_cast<QFont::Weight>(std::clamp<int>(weight, 1, 1000)));
  font.setItalic(italic != 0);
  font.setUnderline(underline != 0);
  font.setStrikeOut(strikeOut != 0);
  // Text is drawn without antialiasing.
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

CLogFont CLogFont::FromQFont(const QFont& font) {
  CLogFont log;
  // With no pixel size, points are converted at 96 dots per inch: 12 points give 16 pixels, stored
  // as height -16.
  const int pixels = font.pixelSize() > 0 ? font.pixelSize() : static_cast<int>(std::lround(font.pointSizeF() * 96 / 72));
  log.height = -std::max(1, pixels);
  log.weight = std::clamp<int>(font.weight(), 1, 1000);
  log.italic = font.italic() ? 1 : 0;
  log.underline = font.underline() ? 1 : 0;
  log.strikeOut = font.strikeOut() ? 1 : 0;
  // Fields not set here keep their defaults, such as width 0 and character set 1.
  log.faceName = CutUtf8(font.family().toStdString(), kLogFontFaceSize - 1);
  return log;
}
