// The full-screen window on a real X server of 1024 × 768 with a 640 × 400
// picture: the picture fills the width, with black bands of 64 pixels above
// and below it. The picture is screenshots/full_screen.png.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <string>

#include "droviplayer/full_screen_dlg.h"
#include "tests/support/event_loop.h"
#include "tests/support/screenshot_run.h"
#include "tests/support/test_pictures.h"

namespace {

constexpr const char* kShotName = "full_screen.png";

bool RowIsBlack(const QImage& screen, int y) {
  for (int x = 0; x < screen.width(); ++x)
    if (qGray(screen.pixel(x, y)) > 8) return false;
  return true;
}

bool ShowsBandsOf64(const QImage& screen, std::string* why) {
  if (screen.size() != QSize(1024, 768)) *why = "the screen is not 1024 × 768";
  else if (!RowIsBlack(screen, 0) || !RowIsBlack(screen, 63)) *why = "the upper band is not black";
  else if (!RowIsBlack(screen, 704) || !RowIsBlack(screen, 767)) *why = "the lower band is not black";
  else if (RowIsBlack(screen, 64) || RowIsBlack(screen, 384) || RowIsBlack(screen, 703))
    *why = "the picture does not fill rows 64 to 703";
  else return true;
  return false;
}

// A frame of the moving test scene as the engine publishes it, top-down.
QImage TestFrame(int width, int height) {
  const std::vector<uint8_t> bottomUp = MovingTestPicture(width, height, 40);
  return QImage(bottomUp.data(), width, height, width * 3, QImage::Format_BGR888).mirrored();
}

TEST(FullScreenScreenshot, PictureBetweenTwoBlackBands) {
  if (CheckedScreenshotRun(kShotName, ShowsBandsOf64)) return;
  QWidget control;
  control.setGeometry(20, 20, 640, 412);
  control.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
  CFullScreenDlg window(&control, [] {});
  window.Fit(640, 400);
  window.SetPicture(TestFrame(640, 400));
  window.Enter();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_EQ(window.FittedRect(), QRect(0, 64, 1024, 640));
  ProcessEventsUntil([] { return false; }, 300);
  EXPECT_FALSE(GrabScreen(kShotName).empty());
}

}  // namespace
