// The thumbnail strip on a real X server with the thumbnails that the
// engine's index made of a real web movie: five entries, four shown with
// their labels and the scroll bar beside them. The picture is
// screenshots/thumbnail_strip.png.
#include <gtest/gtest.h>

#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <chrono>
#include <string>

#include "droviplayer/qmv_player.h"
#include "droviplayer/thumbnail_dlg.h"
#include "tests/droviplayer/indexed_thumbnails.h"
#include "tests/droviplayer/qmv_real_movie.h"
#include "tests/support/event_loop.h"
#include "tests/support/screenshot_run.h"
#include "tests/support/wait_for.h"

namespace {

constexpr const char* kShotName = "thumbnail_strip.png";
// Position of the strip on screen; every point the check samples is an offset from it.
const QPoint kStripAt(100, 100);

int LabelPixels(const QImage& screen, const QRect& rect) {
  int count = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x) count += screen.pixel(x, y) == CThumbnailDlg::kLabelColor;
  return count;
}

// Each of the four visible rows needs at least 8 label-coloured pixels in its label band and a
// picture that is not near black. why names the first row that fails.
bool ShowsFourLabelledThumbnails(const QImage& screen, std::string* why) {
  for (int row = 0; row < 4; ++row) {
    const QPoint at = kStripAt + QPoint(0, row * 60);
    if (LabelPixels(screen, QRect(at + QPoint(20, 48), QSize(60, 12))) < 8) {
      *why = "no label on entry " + std::to_string(row);
      return false;
    }
    // A grey level under 4 at both sample points counts as no picture.
    if (qGray(screen.pixel(at + QPoint(40, 20))) < 4 && qGray(screen.pixel(at + QPoint(10, 10))) < 4) {
      *why = "no picture on entry " + std::to_string(row);
      return false;
    }
  }
  return true;
}

TEST(ThumbnailScreenshot, FiveThumbnailsOfARealMovie) {
  // When CheckedScreenshotRun returns true the test ends here, before any movie is made.
  if (CheckedScreenshotRun(kShotName, ShowsFourLabelledThumbnails)) return;
  CTempDir dir;
  const QmvRealMovie movie = MakeQmvRealMovie(dir);
  ASSERT_FALSE(movie.qmv.empty()) << "the web movie could not be made";
  std::vector<QmvThumbnail> thumbnails = IndexedThumbnails(movie.qmv, 5, std::chrono::seconds(30));
  ASSERT_GE(thumbnails.size(), 5u) << "the movie would not start or its index did not end";
  // Five entries give a bar range of 0 to 1, with four shown.
  thumbnails.resize(5);

  CThumbnailDlg strip(nullptr, thumbnails, [](std::uint32_t) {});
  strip.move(kStripAt);
  strip.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
  ASSERT_EQ(strip.ScrollBar()->maximum(), 1);
  // Confirms the window's origin is kStripAt, so the checker's coordinates line up with the
  // screen.
  ASSERT_EQ(strip.mapToGlobal(QPoint(0, 0)), kStripAt);
  // The condition is never true, so events run for the whole limit of 300 and the strip can paint
  // before the grab.
  ProcessEventsUntil([] { return false; }, 300);
  EXPECT_FALSE(GrabScreen(kShotName).empty());
}

}  // namespace
