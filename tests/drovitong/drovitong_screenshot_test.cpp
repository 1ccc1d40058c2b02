// The must-show of DroviTong's shell: the program's frame on a real X server
// (Xvfb), maximised over the screen on the start-up document, with its menu,
// tool bar and status bar; the screen is kept as screenshots/drovitong.png.
// Then a document named on the command line opens, and a damaged file
// chosen through Open shows the box over it while the document stays:
// screenshots/drovitong_damaged_open.png.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include <chrono>
#include <string>

#include "drovitong/drovitong_app.h"
#include "drovitong/drovitong_doc.h"
#include "drovitong/main_frame.h"
#include "drovitong/tong_commands.h"
#include "tests/support/file_dialog_recorder.h"
#include "tests/support/temp_dir.h"
#include "widgets/qt_message_box.h"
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

TEST(DroviTongScreenshot, ADamagedFileFromOpenShowsTheBoxOverTheDocumentNamedOnTheCommandLine) {
  constexpr const char* kDamagedShot = "drovitong_damaged_open.png";
  if (!RunningForScreenshot()) {
    if (!ScreenshotRunPossible()) GTEST_SKIP() << "needs Xvfb and ffmpeg";
    ASSERT_TRUE(RunThisTestUnderXvfb());
    const QImage screen(QString::fromStdString(ScreenshotPath(kDamagedShot)));
    ASSERT_FALSE(screen.isNull());
    // The frame's view still fills the screen's left edge beside the box.
    EXPECT_EQ(screen.pixelColor(4, 400), kViewBackground);
    return;
  }

  CIsolatedHome home;
  CTempDir dir;
  SetSkinProgram(ESkinProgram::kDroviTong);
  InstallQtMessageBox();
  const std::string good = dir.File("작품.qtd");
  const std::string damaged = dir.File("망가진.qtd");
  {
    int startup = 0;
    CDroviTongDoc saved(startup);
    TongProjectSettings settings;
    settings.thirty = 1;
    settings.length = 40;
    saved.Project().SetUp(settings);
    ASSERT_TRUE(saved.OnSaveDocument(good));
  }
  WriteFileBytes(damaged, ReadFileBytes(good).substr(0, 90));

  CDroviTongApp app;
  ASSERT_TRUE(app.InitInstance({good}));
  CMainFrame* frame = app.MainFrame();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  EXPECT_EQ(frame->windowTitle().toStdString(), good + " - DroviTong");
  EXPECT_EQ(app.Document()->Project().SlotCount(), 300);

  // The box runs its own loop inside the Open command: a timer watches for
  // it, keeps the screen once the box is drawn over the frame, and answers it.
  CFileDialogRecorder dialogs({damaged});
  std::string boxText;
  bool grabbed = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    const QPoint centre = box->mapToGlobal(box->rect().center());
    if (!GrabScreen(kDamagedShot).empty()) {
      const QImage screen(QString::fromStdString(ScreenshotPath(kDamagedShot)));
      grabbed = !screen.isNull() && screen.pixelColor(centre) != kViewBackground;
    }
    if (!grabbed && std::chrono::steady_clock::now() < deadline) return;
    boxText = box->text().toStdString();
    watcher.stop();
    box->buttons().front()->click();
  });
  watcher.start(100);
  frame->RunCommand(kCmdFileOpen);
  watcher.stop();
  EXPECT_TRUE(grabbed) << "the box was not seen on the screen";
  EXPECT_EQ(boxText, damaged + " 파일을 열 수 없습니다. DroviTong 문서가 아니거나 손상된 파일입니다.");
  EXPECT_EQ(frame->windowTitle().toStdString(), good + " - DroviTong");
  EXPECT_EQ(app.Document()->PathName(), good);
  EXPECT_EQ(app.Document()->Project().SlotCount(), 300);
}

}  // namespace
