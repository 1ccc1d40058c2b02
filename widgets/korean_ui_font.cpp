/*
 * Builds the suite's window font from the Korean family at 12 pixels.
 */
#include "widgets/korean_ui_font.h"

#include <QString>

#include "platform/fonts.h"

QFont KoreanUiFont() {
  QFont font(QString::fromUtf8(KoreanFontFamily()));
  font.setPixelSize(12);
  return font;
}
