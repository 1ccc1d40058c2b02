/*
 * Checks CBalloonTip's size, placement, painting and timed hiding. The size tests expect the
 * text's font-metrics size plus 5 pixels across and 2 down, with the top-left corner staying where
 * it was put.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <chrono>
#include <map>

#include "tests/support/wait_for.h"
#include "widgets/balloon_tip.h"

namespace {

using namespace std::chrono_literals;

TEST(BalloonTip, ALongerTextGrowsRightAndDownFromTheSameCorner) {
  CBalloonTip tip;
  tip.move(120, 80);
  tip.SetText(QString::fromUtf8("녹화"));
  const QRect small = tip.geometry();
  tip.SetText(QString::fromUtf8("녹화시작\n녹화를 시작합니다. 마이크가 연결되어 있어야 합니다."));
  const QRect large = tip.geometry();
  EXPECT_EQ(small.topLeft(), QPoint(120, 80));
  EXPECT_EQ(large.topLeft(), QPoint(120, 80));
  EXPECT_GT(large.width(), small.width());
  EXPECT_GT(large.height(), small.height());
  // Flag 0 with QFontMetrics::size measures the text line by line. For the two-line text, the
  // widest line sets the width and both lines set the height.
  const QSize text = tip.fontMetrics().size(0, tip.Text());
  EXPECT_EQ(large.size(), QSize(text.width() + 5, text.height() + 2));
}

TEST(BalloonTip, ShowsAtOnceAndHidesAfterItsSecond) {
  CBalloonTip tip;
  tip.move(10, 10);
  tip.SetText(QString::fromUtf8("음악파일"));
  EXPECT_FALSE(tip.isVisible());
  tip.Show();
  EXPECT_TRUE(tip.isVisible());
  // processEvents runs inside the predicate so the tip's hide timer can fire on this thread; the
  // 10 s limit only bounds a tip that never hides.
  EXPECT_TRUE(WaitFor(
      [&] {
        QApplication::processEvents();
        return !tip.isVisible();
      },
      10s, "the balloon to hide"));
}

TEST(BalloonTip, PaintsItsBackgroundColour) {
  CBalloonTip tip;
  tip.SetText(QString::fromUtf8("영화로드"));
  // Converting to RGB32 and masking the alpha byte compares only red, green and blue.
  const QImage shown = tip.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRgb background = qRgb(0xE7, 0xF4, 0xA8);
  EXPECT_EQ(shown.pixel(1, 1) & 0xFFFFFF, background & 0xFFFFFF);
  EXPECT_EQ(shown.pixel(shown.width() - 2, shown.height() - 2) & 0xFFFFFF, background & 0xFFFFFF);
  // The border is the pen, the text dark ink on the background.
  EXPECT_EQ(qGray(shown.pixel(0, 0)), 0);
  int ink = 0;
  for (int y = 1; y < shown.height() - 1; ++y)
    for (int x = 1; x < shown.width() - 1; ++x) ink += qGray(shown.pixel(x, y)) < 100;
  EXPECT_GT(ink, 20);
}

TEST(BalloonTip, ShowUnderPutsTheTipsCornerAtThePointWithTheText) {
  CBalloonTip tip;
  tip.ShowUnder(QString::fromUtf8("펜을 사용 합니다."), QPoint(200, 150));
  EXPECT_TRUE(tip.isVisible());
  EXPECT_EQ(tip.pos(), QPoint(200, 150));
  EXPECT_EQ(tip.Text().toStdString(), "펜을 사용 합니다.");
  const QSize text = tip.fontMetrics().size(0, tip.Text());
  EXPECT_EQ(tip.size(), QSize(text.width() + 5, text.height() + 2));
}

}  // namespace
