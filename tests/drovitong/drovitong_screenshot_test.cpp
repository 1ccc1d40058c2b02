// The must-show of DroviTong's shell: the program's frame on a real X server
// (Xvfb), maximised over the screen on the start-up document, with its menu,
// tool bar and status bar; the screen is kept as screenshots/drovitong.png.
#include <gtest/gtest.h>

#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include <string>

#include "drovitong/drovitong_app.h"
#include "drovitong/main_frame.h"
#include "tests/support/event_loop.h"
#include "tests/support/isolated_home.h"
#include "tests/support/screenshot_run.h"
#include "widgets/skin_bitmaps.h"

namespace {

constexpr const char* kShotName = "drovitong.png";
const QColor kViewBackground(0xCE, 0xDE, 0xDA);  // COLORREF 0xDADECE

// The view's background fills the screen below the bars down to the status
// bar, from the left edge to the right.
bool ShowsTheFrame(const QImage& screen, std::string* why) {
  if (screen.size() != QSize(1024, 768)) {
    *why = "the screen is " + std::to_string(screen.width()) + " x " + std::to_string(screen.height());
    return false;
  }
  for (const QPoint point : {QPoint(4, 200), QPoint(512, 400), QPoint(1019, 700)}) {
    if (screen.pixelColor(point) != kViewBackground) {
      *why = "no view background at " + std::to_string(point.x()) + "," + std::to_string(point.y()) + ": " +
             screen.pixelColor(point).name().toStdString();
      return false;
    }
  }
  return true;
}

TEST(DroviTongScreenshot, TheMaximisedFrameOnTheStartUpDocument) {
  if (CheckedScreenshotRun(kShotName, ShowsTheFrame)) return;

  CIsolatedHome home;
  SetSkinProgram(ESkinProgram::kDroviTong);
  CDroviTongApp app;
  ASSERT_TRUE(app.InitInstance({}));
  CMainFrame* frame = app.MainFrame();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  EXPECT_EQ(frame->windowTitle().toStdString(), "이름없음 - DroviTong");
  EXPECT_TRUE(frame->windowState() & Qt::WindowMaximized);
  EXPECT_TRUE(frame->ToolBar()->isVisible());
  EXPECT_TRUE(frame->statusBar()->isVisible());
  EXPECT_TRUE(frame->menuBar()->isVisible());
  EXPECT_EQ(frame->frameGeometry().size(), frame->screen()->availableGeometry().size());

  std::string why;
  const bool shown = ProcessEventsUntil(
      [&] {
        if (GrabScreen(kShotName).empty()) return false;
        return ShowsTheFrame(QImage(QString::fromStdString(ScreenshotPath(kShotName))), &why);
      },
      15000);
  EXPECT_TRUE(shown) << why;
}

}  // namespace
