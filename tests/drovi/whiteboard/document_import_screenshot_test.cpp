// A three-page Word document opened through the whiteboard's open button on a
// real X server: the board gets pages "페이지2" … "페이지4" and shows the
// first of them with its text. The picture is
// screenshots/document_import.png beside the test program.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QTabBar>
#include <QTest>

#include <string>

#include "drovi/pages/whiteboard/whiteboard_dlg.h"
#include "tests/drovi/whiteboard/document_import_board_support.h"
#include "tests/drovi/whiteboard/document_import_fixtures.h"
#include "tests/support/event_loop.h"
#include "tests/support/file_dialog_recorder.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/screen_shows.h"
#include "tests/support/screenshot_run.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr const char* kShot = "document_import.png";
const QPoint kWindowAt(100, 40);

// The board's area on the screen: the window's place, below its tab strip.
QRect BoardOnScreen() {
  CWhiteboardDlg board;
  return QRect(kWindowAt + QPoint(0, board.BoardTop()), board.Model().BoardSize());
}

bool ShowsTheDocumentText(const QImage& screen, std::string* why) {
  const QImage board = screen.copy(BoardOnScreen().adjusted(4, 4, -4, -4));
  // "PAGE ONE TEXT" in 40 points at the page's top, the rest of it white.
  const int ink = InkPixels(board);
  if (ink < 500) {
    *why = "only " + std::to_string(ink) + " dark pixels where the first page's text lies";
    return false;
  }
  if (ink > board.width() * board.height() / 4) {
    *why = "the board is dark nearly all over, not a white page with text";
    return false;
  }
  return true;
}

TEST(DocumentImportScreenshot, OpenedWordDocumentShowsItsFirstPage) {
  const std::string document = DocumentFixture("three.docx");
  ASSERT_FALSE(document.empty()) << "the converter made no three.docx";
  if (CheckedScreenshotRun(kShot, ShowsTheDocumentText)) return;

  CMessageBoxRecorder boxes;
  CTempDir temp;
  CInstalledDocumentImport import(temp.Path());
  CFileDialogRecorder dialogs({document});
  CWhiteboardDlg board;
  board.move(kWindowAt);
  board.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&board));
  ASSERT_EQ(board.PageCount(), 1);

  QAbstractButton* open = board.Toolbar().Button(kBoardOpen);
  QTest::mouseClick(open, Qt::LeftButton, {}, QPoint(open->width() / 2, open->height() / 2));
  ASSERT_TRUE(ProcessEventsUntil([&] { return board.PageCount() == 4 && board.Tabs()->currentIndex() == 1; }, 60000))
      << "pages " << board.PageCount() << ", boxes " << boxes.Boxes().size();
  EXPECT_TRUE(boxes.Boxes().empty());
  for (int page = 1; page < 4; ++page)
    EXPECT_EQ(board.Tabs()->tabText(page), QStringLiteral("페이지%1").arg(page + 1));
  ASSERT_TRUE(WaitUntilScreenShows(board)) << "the screen shows the board as painted";
  ASSERT_FALSE(GrabScreen(kShot).empty());
}

}  // namespace
