// Board files through the whiteboard: the save button's dialog, and a board
// file dropped on the main window in whiteboard mode.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "drovi/app/capture_devices.h"
#include "drovi/app/main_dlg.h"
#include "drovi/whiteboard/board_file.h"
#include "drovi/pages/whiteboard/whiteboard_dlg.h"
#include "tests/drovi/whiteboard/board_file_test_support.h"
#include "tests/support/file_dialog_recorder.h"
#include "tests/support/isolated_home.h"
#include "tests/support/message_box_recorder.h"

namespace {

// The recorder holds a single answer, the name "lecture" with no extension, so the first
// OnSaveBoard saves under it and the second finds no answer left, which is the cancelled case
// below.
TEST(BoardFileWhiteboard, TheSaveButtonAsksForAQmrNameThenSaves) {
  CTempDir folder;
  CMessageBoxRecorder boxes;
  CFileDialogRecorder dialogs({folder.File("lecture")});
  CWhiteboardDlg whiteboard;
  FillSampleBoard(whiteboard.Model());
  ASSERT_TRUE(whiteboard.OnSaveBoard());
  ASSERT_EQ(dialogs.Requests().size(), 1u);
  const FileDialogRequest request = dialogs.Requests()[0];
  EXPECT_TRUE(request.save);
  EXPECT_EQ(request.filter, "Quillmar file (*.qmr)|*.qmr|");
  EXPECT_EQ(request.defaultExtension, "qmr");
  EXPECT_EQ(request.fileName, "save");
  EXPECT_TRUE(request.confirmOverwrite);
  // The name chosen had no extension, so the file is looked for as "lecture.qmr", and its bytes
  // must equal what BuildBoardFile makes from the same, unchanged model.
  EXPECT_EQ(ReadFileBytes(folder.File("lecture.qmr")), BuildBoardFile(whiteboard.Model()).value());
  EXPECT_TRUE(boxes.Boxes().empty());

  // Cancelled: nothing written.
  EXPECT_FALSE(whiteboard.OnSaveBoard());
  EXPECT_TRUE(boxes.Boxes().empty());
}

// Members are built in declaration order, so m_previous installs the empty capture device factory
// before m_main is constructed; the destructor body puts the old factory back before m_main is
// destroyed.
class BoardFileDropTest : public ::testing::Test {
 protected:
  BoardFileDropTest() : m_previous(SetCaptureDeviceFactory({})) {
    m_main.ShowWhiteboardMode();
  }
  ~BoardFileDropTest() override { SetCaptureDeviceFactory(std::move(m_previous)); }

  CBoardModel& Board() { return m_main.Whiteboard()->Model(); }

  CIsolatedHome m_home;
  CMessageBoxRecorder m_boxes;
  CaptureDeviceFactory m_previous;
  CMainDlg m_main;
  CTempDir m_folder;
};

// Dropped pages are appended after the board's two, giving 2 + 3 = 5, and the first dropped page,
// index 2, is shown; its line is at page 2, the empty page at 3 and the box at 4.
TEST_F(BoardFileDropTest, ThreePagesDroppedOnTwoGiveFiveWithTheThirdShown) {
  const std::string line(29, '\0');
  // The upper-case ".QMR" extension checks that a drop is recognised whatever the case of the
  // extension.
  const std::string path = m_folder.File("three pages.QMR");
  WriteFileBytes(path, BoardBytes({{RecordBytes(kShapeLine, 1, line)}, {}, {RecordBytes(kShapeBox, 1, line)}}));
  Board().AddPage();
  Board().SelectPage(0);
  ASSERT_EQ(m_main.Whiteboard()->PageCount(), 2);

  m_main.OnDropFiles({path});
  EXPECT_TRUE(m_boxes.Boxes().empty());
  EXPECT_EQ(m_main.Whiteboard()->PageCount(), 5);
  EXPECT_EQ(Board().CurrentPageIndex(), 2);
  auto lock = Board().Lock();
  EXPECT_EQ(Board().Page(2).Count(), 1u);
  EXPECT_EQ(Board().Page(4).Shapes()[0]->Kind(), kShapeBox);
}

TEST_F(BoardFileDropTest, ADamagedBoardDroppedLeavesTheShownPage) {
  const std::string path = m_folder.File("damaged.qmr");
  // The header announces 3 pages but only the first page's shape count follows, so reading runs
  // out of bytes and the board must keep its 3 pages and shown page.
  WriteFileBytes(path, "QMRD" + Le32(3) + Le32(0));
  Board().AddPage();
  Board().AddPage();
  Board().SelectPage(0);

  m_main.OnDropFiles({path});
  ASSERT_EQ(m_boxes.Boxes().size(), 1u);
  // The message is kBoardFileDamagedText, a CRLF, then the dropped path.
  EXPECT_EQ(m_boxes.Boxes()[0].text, std::string(kBoardFileDamagedText) + "\r\n" + path);
  EXPECT_EQ(m_main.Whiteboard()->PageCount(), 3);
  EXPECT_EQ(Board().CurrentPageIndex(), 0);
}

}  // namespace
