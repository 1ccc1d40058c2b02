// The whiteboard on a real X server, for a person to look at: mouse and
// button events draw each kind of shape on page 1 and add page 2; then, in
// capture mode, a window of one colour under the hole is what the recorded
// frame shows, the board itself nowhere in it, and leaving keeps that
// snapshot. The pictures are screenshots/whiteboard.png and
// screenshots/whiteboard_capture.png beside the test program.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <string>

#include "drovi/pages/whiteboard/whiteboard_dlg.h"
#include "tests/drovi/whiteboard/board_frame_test_support.h"
#include "tests/drovi/whiteboard/input_string_answer.h"
#include "tests/support/event_loop.h"
#include "tests/support/file_dialog_recorder.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/screen_shows.h"
#include "tests/support/screenshot_run.h"
#include "tests/support/xvfb_server.h"

namespace {

constexpr const char* kBoardShot = "whiteboard.png";
constexpr const char* kCaptureShot = "whiteboard_capture.png";
// The window's place on the screen.
const QPoint kWindowAt(100, 40);
const QColor kUnderHole(30, 160, 90);

// Board points and the colour a person sees there (pen colour red, fill
// blue, picture green).
struct Mark {
  const char* what;
  QPoint at;
  QColor color;
};
const Mark kMarks[] = {
    {"pen stroke", {20, 30}, QColor(255, 0, 0)},
    {"highlighter past the text", {320, 220}, QColor(255, 0, 0)},
    {"line", {150, 150}, QColor(255, 0, 0)},
    {"box edge", {260, 60}, QColor(255, 0, 0)},
    {"filled box", {440, 90}, QColor(0, 0, 255)},
    {"circle edge", {40, 250}, QColor(255, 0, 0)},
    {"picture", {520, 400}, QColor(0, 255, 0)},
};

// Somewhere within two pixels of at the screen has the colour.
bool ColorNear(const QImage& screen, QPoint at, const QColor& color) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const QPoint p = at + QPoint(dx, dy);
      if (screen.rect().contains(p) && screen.pixelColor(p) == color) return true;
    }
  return false;
}

int BoardTopOnThisPlatform() {
  CWhiteboardDlg board;
  return board.BoardTop();
}

void Drag(CWhiteboardDlg& board, QPoint from, QPoint to) {
  const QPoint top(0, board.BoardTop());
  QTest::mousePress(&board, Qt::LeftButton, {}, from + top);
  for (int step = 1; step <= 4; ++step) QTest::mouseMove(&board, from + (to - from) * step / 4 + top);
  QTest::mouseRelease(&board, Qt::LeftButton, {}, to + top);
}

// A click on a toolbar button; the panel buttons tell the board on release,
// through a queued message.
void Click(CWhiteboardDlg& board, int id) {
  QAbstractButton* button = board.Toolbar().Button(id);
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 2, button->height() / 2));
  QCoreApplication::processEvents();
}

void DrawEveryShape(CWhiteboardDlg& board, const QTemporaryDir& folder) {
  CFileDialogRecorder dialogs;
  dialogs.AddColorAnswer(QColor(255, 0, 0));
  Click(board, kBoardPenColor);
  Click(board, kBoardPen);
  Drag(board, {20, 30}, {100, 70});
  Click(board, kBoardText);
  AnswerTextWhenModal(QStringLiteral("한글 판서"));
  Drag(board, {200, 200}, {330, 240});
  // A press inside the selection frame would move the text: drop the frame.
  QTest::mouseClick(&board, Qt::RightButton, {}, QPoint(600, board.BoardTop() + 20));
  Click(board, kBoardHighlighter);
  Drag(board, {200, 220}, {330, 220});
  Click(board, kBoardLine);
  Drag(board, {120, 120}, {180, 180});
  Click(board, kBoardBox);
  Drag(board, {260, 40}, {360, 100});
  Drag(board, {400, 60}, {480, 120});
  dialogs.AddColorAnswer(QColor(0, 0, 255));
  Click(board, kBoardFillColor);  // fills the box just drawn
  Click(board, kBoardCircle);
  Drag(board, {40, 200}, {160, 300});
  QImage picture(100, 60, QImage::Format_RGB32);
  picture.fill(QColor(0, 255, 0));
  const QString picturePath = QDir(folder.path()).filePath(QStringLiteral("picture.bmp"));
  ASSERT_TRUE(picture.save(picturePath, "BMP"));
  dialogs.AddAnswer(picturePath.toStdString());
  Click(board, kBoardOpen);
  {
    // The picture lands at (0, 0): move it to the bottom right.
    auto lock = board.Model().Lock();
    board.Model().CurrentPage().Shapes().back()->Move(480, 380);
  }
  Click(board, kBoardAddPage);
  board.Tabs()->setCurrentIndex(0);
  board.Rerender();
}

bool ShowsTheShapes(const QImage& screen, std::string* why) {
  const QPoint board = kWindowAt + QPoint(0, BoardTopOnThisPlatform());
  for (const Mark& mark : kMarks) {
    if (!ColorNear(screen, board + mark.at, mark.color)) {
      *why = std::string("no ") + mark.what;
      return false;
    }
  }
  return true;
}

TEST(WhiteboardScreenshot, ShapesOnPageOneThenCaptureMode) {
  if (!RunningForScreenshot()) {
    if (!ScreenshotRunPossible()) GTEST_SKIP() << "needs Xvfb and ffmpeg";
    ASSERT_TRUE(RunThisTestUnderXvfb());
    const QImage shot(QString::fromStdString(ScreenshotPath(kBoardShot)));
    ASSERT_FALSE(shot.isNull());
    std::string why;
    EXPECT_TRUE(ShowsTheShapes(shot.convertToFormat(QImage::Format_RGB32), &why)) << why;
    const QImage capture(QString::fromStdString(ScreenshotPath(kCaptureShot)));
    ASSERT_FALSE(capture.isNull());
    const QPoint hole = kWindowAt + QPoint(320, BoardTopOnThisPlatform() + 240);
    EXPECT_EQ(capture.pixelColor(hole), kUnderHole) << "the coloured window shows through the hole";
    return;
  }

  CMessageBoxRecorder boxes;
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  CWhiteboardDlg board;
  const QRect hole(kWindowAt + QPoint(0, board.BoardTop()), board.Model().BoardSize());
  // The coloured window first, so that the board is mapped above it.
  CXColorWindow under(std::getenv("DISPLAY"), hole.adjusted(-20, -20, 20, 20), kUnderHole);
  ASSERT_TRUE(under.Shown());
  board.move(kWindowAt);
  board.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&board));
  DrawEveryShape(board, folder);
  ASSERT_TRUE(ProcessEventsUntil([&] { return board.PageCount() == 2 && board.Tabs()->currentIndex() == 0; }));
  ASSERT_TRUE(WaitUntilScreenShows(board)) << "the screen shows the board as painted";
  ASSERT_FALSE(GrabScreen(kBoardShot).empty());

  Click(board, kBoardCapture);
  ASSERT_TRUE(board.InCaptureMode());
  // The frame shows the coloured window once the X server has redrawn the hole.
  EXPECT_TRUE(ProcessEventsUntil(
      [&] { return CountFramePixels(board.CaptureFrame(), kUnderHole) == kLectureFrameWidth * kLectureFrameHeight; }))
      << CountFramePixels(board.CaptureFrame(), kUnderHole) << " pixels show the coloured window";
  ASSERT_FALSE(GrabScreen(kCaptureShot).empty());
  const size_t before = [&] {
    auto lock = board.Model().Lock();
    return board.Model().CurrentPage().Count();
  }();
  Click(board, kBoardLeaveCapture);
  auto lock = board.Model().Lock();
  EXPECT_EQ(board.Model().CurrentPage().Count(), before + 1);
  EXPECT_EQ(board.BoardPicture().pixelColor(320, 240), kUnderHole);
}

}  // namespace
