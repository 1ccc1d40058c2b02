// The tag dialog on a real X server for a 640 × 400 web movie. The picture
// is screenshots/object_tag.png.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <string>

#include "droviplayer/object_tag_dlg.h"
#include "platform/fonts.h"
#include "tests/support/event_loop.h"
#include "tests/support/isolated_home.h"
#include "tests/support/screenshot_run.h"

namespace {

constexpr const char* kShotName = "object_tag.png";
const QRect kDialogAt(40, 40, 720, 120);

// The dialog's light face on the black screen, with dark text in the edit.
bool ShowsTheDialog(const QImage& screen, std::string* why) {
  int light = 0;
  int dark = 0;
  for (int y = kDialogAt.top(); y < kDialogAt.top() + 40; ++y)
    for (int x = kDialogAt.left(); x < kDialogAt.left() + 400; ++x) {
      const int grey = qGray(screen.pixel(x, y));
      light += grey > 180;
      dark += grey < 80;
    }
  if (light < 4000) *why = "no dialog at its place";
  else if (dark < 50) *why = "no text in the edit";
  else return true;
  return false;
}

TEST(ObjectTagScreenshot, TagOfA640By400Movie) {
  if (CheckedScreenshotRun(kShotName, ShowsTheDialog)) return;
  InstallKoreanFontSubstitutes();
  const CIsolatedHome home;
  PlayerProperties properties;
  properties.width = 640;
  properties.height = 400;
  properties.src = "http://host/a.qmv";
  properties.subnail = 5;
  properties.protect = 0;
  properties.link = "10,20,";
  properties.linkNum = 2;
  properties.linkScript = "f";
  CObjectTagDlg dlg(nullptr, properties);
  dlg.setGeometry(kDialogAt);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  ProcessEventsUntil([] { return false; }, 300);
  EXPECT_FALSE(GrabScreen(kShotName).empty());
}

}  // namespace
