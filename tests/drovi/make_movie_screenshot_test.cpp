// The main window on its "영화만들기" tab on a real X server, for a person to
// look at: the make-movie page with its background, its fifteen buttons
// (five usable, ten locked), its locked combos and its five small pictures.
// The picture is screenshots/make_movie.png beside the test program; the
// test also finds on it what a person would look for.
#include <gtest/gtest.h>

#include <QImage>
#include <QTabBar>
#include <QTest>

#include <string>
#include <vector>

#include "drovi/app/capture_devices.h"
#include "drovi/app/main_dlg.h"
#include "drovi/pages/make_movie/make_movie_dlg.h"
#include "tests/support/event_loop.h"
#include "tests/support/image_search.h"
#include "tests/support/isolated_home.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/screenshot_run.h"
#include "widgets/skin_bitmaps.h"

namespace {

constexpr const char* kShotName = "make_movie.png";

QImage Art(int id, int width, int height) {
  return SkinBitmap(id, QSize(width, height)).convertToFormat(QImage::Format_RGB32);
}

// The page is where the usable "영화파일" button is, and around it are the
// other buttons in their states and the small pictures.
bool ShowsThePage(const QImage& screen, std::string* why) {
  const std::vector<QPoint> found = FindImage(screen, Art(712, 50, 20));  // 1116, normal
  if (found.size() != 1) {
    *why = "the button 영화파일 is found " + std::to_string(found.size()) + " times";
    return false;
  }
  const QPoint page = found[0] - QPoint(16, 56);
  // The visible part of each picture: the controls cover the last column
  // of 1114 (1110 starts there) and the last two of 351 (the camera button).
  struct Expected {
    int id;
    QRect rect;
    int shownWidth;
  };
  const Expected expected[] = {
      {708, QRect(305, 34, 100, 30), 100},   // 1110 영화편집하기, usable
      {707, QRect(206, 34, 100, 30), 99},    // 1114 영화만들기, locked
      {716, QRect(75, 56, 60, 20), 60},      // 1117 화이트보드, usable
      {743, QRect(37, 141, 80, 30), 80},     // 1002 녹화시작, locked
      {759, QRect(303, 279, 103, 18), 103},  // 1121 마이크음소거, locked
      {351, QRect(40, 83, 20, 20), 18},
      {364, QRect(174, 82, 20, 20), 20},
      {395, QRect(290, 285, 11, 10), 11},
      {401, QRect(290, 305, 11, 10), 11},
      {398, QRect(290, 325, 13, 11), 13},
  };
  for (const Expected& e : expected) {
    const QImage art = Art(e.id, e.rect.width(), e.rect.height()).copy(0, 0, e.shownWidth, e.rect.height());
    if (!RegionEquals(screen, page + e.rect.topLeft(), art)) {
      *why = "picture " + std::to_string(e.id) + " is not at its place";
      return false;
    }
  }
  // The background below the pictures.
  const QImage background = Art(CMakeMovieDlg::kBackgroundId, 410, 520);
  if (!RegionEquals(screen, page + QPoint(0, 360), background.copy(0, 360, 410, 160))) {
    *why = "no page background";
    return false;
  }
  return true;
}

TEST(MakeMovieScreenshot, TheMainWindowOnTheMakeMovieTab) {
  if (!RunningForScreenshot()) {
    if (!ScreenshotRunPossible()) GTEST_SKIP() << "needs Xvfb and ffmpeg";
    ASSERT_TRUE(RunThisTestUnderXvfb());
    const QImage screen(QString::fromStdString(ScreenshotPath(kShotName)));
    ASSERT_FALSE(screen.isNull());
    std::string why;
    EXPECT_TRUE(ShowsThePage(screen.convertToFormat(QImage::Format_RGB32), &why)) << why;
    return;
  }

  CIsolatedHome home;
  CMessageBoxRecorder boxes;
  const CaptureDeviceFactory previous = SetCaptureDeviceFactory({});
  {
    CMainDlg main;
    main.move(30, 30);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    main.TabBar()->setCurrentIndex(0);
    ASSERT_TRUE(main.MakeMoviePage()->isVisible());
    std::string why;
    const bool shown = ProcessEventsUntil(
        [&] {
          if (GrabScreen(kShotName).empty()) return false;
          const QImage screen(QString::fromStdString(ScreenshotPath(kShotName)));
          return ShowsThePage(screen.convertToFormat(QImage::Format_RGB32), &why);
        },
        15000);
    EXPECT_TRUE(shown) << why;
  }
  SetCaptureDeviceFactory(previous);
}

}  // namespace
