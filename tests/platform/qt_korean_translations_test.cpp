#include "platform/qt_korean_translations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

namespace {

// Qt's colour dialog texts are Korean while the translations are installed and
// English again once they go.
TEST(QtKoreanTranslations, QtsOwnDialogsSpeakKorean) {
  const QString english = QStringLiteral("&Basic colors");
  {
    const std::unique_ptr<QTranslator> translator = InstallQtKoreanTranslations();
    ASSERT_NE(translator, nullptr) << "qt6-translations-l10n is not installed";
    const QString korean = QCoreApplication::translate("QColorDialog", "&Basic colors");
    EXPECT_NE(korean, english);
    EXPECT_TRUE(korean.contains(QChar(0xAE30))) << korean.toStdString();  // 기
  }
  EXPECT_EQ(QCoreApplication::translate("QColorDialog", "&Basic colors"), english);
}

}  // namespace
