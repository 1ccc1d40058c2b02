#include "platform/fonts.h"

#include <QFont>
#include <QString>

const char* KoreanFontFamily() { return "NanumGothic"; }

void InstallKoreanFontSubstitutes() {
  const QString korean = QString::fromUtf8(KoreanFontFamily());
  for (const char* name : {"돋움", "돋움체", "굴림", "굴림체", "바탕", "Dotum", "Gulim", "MS Sans Serif"})
    QFont::insertSubstitution(QString::fromUtf8(name), korean);
  // The time display's heavy Latin face; the caller asks for the black weight.
  QFont::insertSubstitution(QStringLiteral("Arial Black"), QString::fromUtf8(LatinDisplayFontFamily()));
}

const char* LatinDisplayFontFamily() { return "DejaVu Sans"; }
