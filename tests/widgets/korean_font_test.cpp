/*
 * Checks that both the fixed family name "돋움" and KoreanFontFamily() resolve to a Nanum font, and
 * that this font has a glyph for every character of three texts and puts ink on the page when it
 * draws them.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "platform/fonts.h"

namespace {

// Every character of the suite's own texts has a glyph in the installed Korean
// font, and drawing it puts ink on the page.
TEST(KoreanFont, RendersTheSuitesTextsWithoutMissingGlyphs) {
  for (const char* family : {"돋움", KoreanFontFamily()}) {
    const QFont font(QString::fromUtf8(family), 14);
    SCOPED_TRACE(family);
    // QFontInfo reports the family actually matched, so a name that falls back to another font
    // fails here.
    EXPECT_TRUE(QFontInfo(font).family().contains(QStringLiteral("Nanum"))) << QFontInfo(font).family().toStdString();
    const QFontMetrics metrics(font);
    for (const char* text : {"영화만들기", "Orvanta 메시지", "영화편집하기"}) {
      const QString string = QString::fromUtf8(text);
      for (const char32_t code : string.toUcs4())
        EXPECT_TRUE(metrics.inFontUcs4(code)) << text << " U+" << std::hex << uint32_t(code);

      QImage image(300, 40, QImage::Format_RGB32);
      image.fill(Qt::white);
      QPainter painter(&image);
      painter.setFont(font);
      painter.setPen(Qt::black);
      painter.drawText(QRect(0, 0, 300, 40), Qt::AlignLeft | Qt::AlignVCenter, string);
      painter.end();
      int inked = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) inked += qGray(image.pixel(x, y)) < 128;
      EXPECT_GT(inked, 50) << text;
    }
  }
}

}  // namespace
