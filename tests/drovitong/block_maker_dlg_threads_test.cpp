// The block maker dialog offscreen: loading pictures and blocks into the
// list, ordering and deleting with the selection kept, saving (the path
// asked once, a failure that keeps the old file and the changed flag), the
// question on Cancel, the preview's sizes, and the work files.
#include "drovitong/makers/block_maker_dlg.h"

#include <gtest/gtest.h>

#include <QListWidget>

#include <filesystem>

#include "drovitong/makers/block_save.h"
#include "drovitong/timeline/block_object.h"
#include "drovitong/timeline/object_message.h"
#include "media/dib_image.h"
#include "platform/message_box.h"
#include "platform/user_messages.h"
#include "platform/work_folders.h"
#include "tests/drovitong/tong_test_fixtures.h"
#include "widgets/balloon_tip.h"
#include "widgets/send_user_message.h"
#include "tests/support/file_dialog_recorder.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_dir.h"

namespace {

// The list is found by its object name, the decimal text of kListBox. If no such child exists, the
// result is empty.
std::vector<std::string> ListBoxLines(const CBlockMakerDlg& dialog) {
  const auto* list = dialog.findChild<QListWidget*>(QString::number(CBlockMakerDlg::kListBox));
  std::vector<std::string> lines;
  for (int i = 0; list != nullptr && i < list->count(); ++i) lines.push_back(list->item(i)->text().toStdString());
  return lines;
}

class BlockMakerDlgThreads : public ::testing::Test {
 protected:
  // The dialog keeps its work file in imgdata (see WithoutAWorkFileLoadingSaysSoAndAddsNothing),
  // so each test gets an existing folder of its own.
  BlockMakerDlgThreads() {
    m_folders.imgdata = m_dir.File("pictures/");
    std::filesystem::create_directories(m_folders.imgdata);
  }
  // A solid BMP of the given size in the test's folder.
  std::string Picture(const std::string& name, int width, int height, std::uint8_t fill) {
    // A 24-bit image of one fill byte; SaveFile reports success with 1.
    CDibImage image(width, height, 24, fill);
    const std::string path = m_dir.File(name);
    EXPECT_EQ(image.SaveFile(path), 1);
    return path;
  }

  CTempDir m_dir;
  WorkFolders m_folders;
  CMessageBoxRecorder m_boxes;
};

TEST_F(BlockMakerDlgThreads, LoadedPicturesAreListedOrderedAndSavedInListOrder) {
  CBlockMakerDlg dialog(m_folders);
  // The recorder's first answer is three paths joined by newlines, the load dialog's multiple
  // choice.
  CFileDialogRecorder files({Picture("a.bmp", 320, 240, 0x10) + "\n" + Picture("b.bmp", 320, 240, 0x20) + "\n" +
                             Picture("c.bmp", 320, 240, 0x30)});
  dialog.OnCommand(CBlockMakerDlg::kLoad);
  EXPECT_EQ(ListBoxLines(dialog), (std::vector<std::string>{"a.bmp", "b.bmp", "c.bmp"}));
  EXPECT_TRUE(dialog.Changed());

  dialog.SelectLine(2);
  // kTop moves the selected last line to the front. kDown then swaps it with the line below, and
  // the selection follows each time.
  dialog.OnCommand(CBlockMakerDlg::kTop);
  EXPECT_EQ(ListBoxLines(dialog), (std::vector<std::string>{"c.bmp", "a.bmp", "b.bmp"}));
  const auto* list = dialog.findChild<QListWidget*>(QString::number(CBlockMakerDlg::kListBox));
  EXPECT_EQ(list->currentRow(), 0) << "the moved picture stays selected";
  dialog.OnCommand(CBlockMakerDlg::kDown);
  EXPECT_EQ(ListBoxLines(dialog), (std::vector<std::string>{"a.bmp", "c.bmp", "b.bmp"}));
  EXPECT_EQ(list->currentRow(), 1);

  const std::string path = m_dir.File("made.pbl");
  // The second answer is for the save dialog, the first time the block's path is needed.
  files.AddAnswer(path);
  dialog.OnCommand(CBlockMakerDlg::kSave);
  EXPECT_FALSE(dialog.Changed());
  EXPECT_EQ(dialog.BlockPath(), path);
  EXPECT_EQ(m_folders.imgdata, m_dir.Path()) << "the saved block's folder is remembered";
  const std::string bytes = ReadFileBytes(path);
  // Three 320 × 240 pictures fill a default 640 × 480 block. Each is 640 × 480 × 3 = 921600 bytes
  // after the 12-byte header.
  ASSERT_EQ(bytes.size(), 12u + 3u * 921600u);
  // Each picture's top-left pixel (the last bottom-up row) in list order.
  for (const auto& [picture, fill] : std::vector<std::pair<int, int>>{{0, 0x10}, {1, 0x30}, {2, 0x20}})
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[12 + picture * 921600 + 479 * 640 * 3]), fill) << picture;

  // Delete removes the selected line (c.bmp on row 1) and leaves no selection. So each later
  // delete selects a line first.
  dialog.OnCommand(CBlockMakerDlg::kDelete);
  EXPECT_EQ(ListBoxLines(dialog), (std::vector<std::string>{"a.bmp", "b.bmp"}));
  EXPECT_EQ(dialog.Selected(), nullptr);
  dialog.SelectLine(0);
  dialog.OnCommand(CBlockMakerDlg::kDelete);
  dialog.SelectLine(0);
  dialog.OnCommand(CBlockMakerDlg::kDelete);
  // This save has no new answer to read. It reuses the stored path and writes a header with 0
  // frames at the block size.
  dialog.OnCommand(CBlockMakerDlg::kSave);
  EXPECT_EQ(files.Requests().size(), 2u) << "the path is asked once";
  EXPECT_EQ(ReadFileBytes(path), PblBytes(0, 640, 480, ""));
}

TEST_F(BlockMakerDlgThreads, AFailedSaveKeepsTheOldFileAndTheChangedFlag) {
  CBlockMakerDlg dialog(m_folders);
  dialog.LoadFiles({Picture("a.bmp", 4, 4, 1)});
  // The folder "gone" does not exist, so writing fails. One box names the path, and the changed
  // flag stays set for another try.
  const std::string path = m_dir.File("gone/made.pbl");
  CFileDialogRecorder files({path});
  EXPECT_FALSE(dialog.Save());
  EXPECT_TRUE(dialog.Changed());
  ASSERT_EQ(m_boxes.Boxes().size(), 1u);
  EXPECT_EQ(m_boxes.Boxes()[0].text, TextWithPath(kBlockSaveFailedFormat, path));
}

TEST_F(BlockMakerDlgThreads, CancelWithChangesAsksAndYesSaves) {
  {
    CBlockMakerDlg dialog(m_folders);
    // An unchanged dialog closes without a question.
    dialog.reject();
    EXPECT_TRUE(m_boxes.Boxes().empty()) << "nothing changed, nothing asked";
  }
  {
    CBlockMakerDlg dialog(m_folders);
    dialog.LoadFiles({Picture("a.bmp", 4, 4, 1)});
    // No closes the dialog rejected without writing anything.
    m_boxes.AddAnswer(IDNO);
    dialog.reject();
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, CBlockMakerDlg::kUnsavedQuestion);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
  CBlockMakerDlg dialog(m_folders);
  dialog.LoadFiles({Picture("b.bmp", 4, 4, 1)});
  // Yes saves through the file dialog: one 4 × 4 picture in a default 640 × 480 block, 12 + 921600
  // bytes.
  m_boxes.AddAnswer(IDYES);
  const std::string path = m_dir.File("yes.pbl");
  CFileDialogRecorder files({path});
  dialog.reject();
  EXPECT_EQ(std::filesystem::file_size(path), 12u + 640u * 480u * 3u);
}

TEST_F(BlockMakerDlgThreads, BadFilesAreTold) {
  const std::string hostile = m_dir.File("hostile.pbl");
  // This block claims 1000 frames but holds 5 bytes. It and the text posing as a JPEG are each
  // refused with one box, in file order, while the good BMP is still listed.
  WriteFileBytes(hostile, PblBytes(1000, 640, 480, "short"));
  const std::string notPicture = m_dir.File("text.jpg");
  WriteFileBytes(notPicture, "no picture here");
  CBlockMakerDlg dialog(m_folders);
  dialog.LoadFiles({hostile, notPicture, Picture("ok.bmp", 2, 2, 3)});
  EXPECT_EQ(ListBoxLines(dialog), std::vector<std::string>{"ok.bmp"});
  ASSERT_EQ(m_boxes.Boxes().size(), 2u);
  EXPECT_EQ(m_boxes.Boxes()[0].text, TextWithPath(CBlockObject::kFileErrorFormat, hostile));
  EXPECT_EQ(m_boxes.Boxes()[1].text, TextWithPath(CBlockObject::kFileErrorFormat, notPicture));
}

TEST_F(BlockMakerDlgThreads, WithoutAWorkFileLoadingSaysSoAndAddsNothing) {
  // With no work folder, loading adds nothing and shows kWorkFileFailed once, though the picture
  // itself is readable.
  m_folders.imgdata = m_dir.File("missing/");
  CBlockMakerDlg dialog(m_folders);
  dialog.LoadFiles({Picture("a.bmp", 2, 2, 3)});
  EXPECT_TRUE(ListBoxLines(dialog).empty());
  ASSERT_EQ(m_boxes.Boxes().size(), 1u);
  EXPECT_EQ(m_boxes.Boxes()[0].text, CBlockMakerDlg::kWorkFileFailed);
}

TEST_F(BlockMakerDlgThreads, TwoMakersKeepSeparateWorkFilesAndLeaveNone) {
  {
    CBlockMakerDlg first(m_folders);
    CBlockMakerDlg second(m_folders);
    // Two dialogs on one folder get separate work files. Each reads its own picture back by
    // offset, and both files go when the dialogs are destroyed.
    EXPECT_NE(first.WorkFile().Path(), second.WorkFile().Path());
    first.LoadFiles({Picture("a.bmp", 2, 2, 1)});
    second.LoadFiles({Picture("b.bmp", 3, 3, 2)});
    EXPECT_EQ(FilesIn(m_folders.imgdata).size(), 2u);
    EXPECT_EQ(first.WorkFile().Read(first.Pictures().First()->Offset())->width, 2);
    EXPECT_EQ(second.WorkFile().Read(second.Pictures().First()->Offset())->width, 3);
  }
  EXPECT_TRUE(FilesIn(m_folders.imgdata).empty());
}

TEST_F(BlockMakerDlgThreads, ThePreviewHoldsEachSideTo640By480) {
  struct Case {
    int width, height;
    QSize shown;
  };
  // Each side is held on its own: 800 × 300 shows 640 × 300, 300 × 600 shows 300 × 480, and 100 ×
  // 50 stays whole. The checks take the last shown pixel and the pixels just right of and below
  // the shown area.
  const Case cases[] = {{800, 300, {640, 300}}, {300, 600, {300, 480}}, {100, 50, {100, 50}}};
  for (const Case& c : cases) {
    CBlockMakerDlg dialog(m_folders);
    dialog.LoadFiles({Picture("p.bmp", c.width, c.height, 0x80)});
    dialog.SelectLine(0);
    const QImage shot = dialog.grab().toImage();
    const QPoint origin(CBlockMakerDlg::kPreviewLeft, CBlockMakerDlg::kPreviewTop);
    const QRgb grey = qRgb(0x80, 0x80, 0x80);
    EXPECT_EQ(shot.pixel(origin + QPoint(c.shown.width() - 1, c.shown.height() - 1)), grey) << c.width;
    EXPECT_NE(shot.pixel(origin + QPoint(c.shown.width() + 1, c.shown.height() / 2)), grey) << c.width;
    EXPECT_NE(shot.pixel(origin + QPoint(c.shown.width() / 2, c.shown.height() + 1)), grey) << c.width;
  }
}

TEST_F(BlockMakerDlgThreads, TheWindowFollowsTheBlockSize) {
  CBlockMakerDlg dialog(m_folders);
  // The window is the block size plus 340 wide and 110 tall: 640 × 480 gives 980 × 590, and 321 ×
  // 200 gives 661 × 310.
  EXPECT_EQ(dialog.size(), QSize(640 + 340, 480 + 110));
  dialog.SetBlockSize(321, 200);
  EXPECT_EQ(dialog.size(), QSize(321 + 340, 200 + 110));
}

TEST_F(BlockMakerDlgThreads, AHoveredButtonShowsItsBalloon) {
  CBlockMakerDlg dialog(m_folders);
  // The dialog is shown so that the balloon's visibility can be checked.
  dialog.show();
  struct Case {
    int id;
    const char* caption;
  };
  const Case cases[] = {{CBlockMakerDlg::kLoad, "그림로드"},  {CBlockMakerDlg::kUp, "위로"},
                        {CBlockMakerDlg::kBottom, "맨아래로"}, {CBlockMakerDlg::kSize, "정보설정"},
                        {CBlockMakerDlg::kOk, "저장나가기"}};
  const auto* balloon = dialog.findChild<CBalloonTip*>();
  ASSERT_NE(balloon, nullptr);
  for (const Case& c : cases) {
    // The hover message carries the button id. The balloon then shows text that begins with that
    // button's caption.
    SendUserMessage(&dialog, kMsgHoverHelp, c.id);
    EXPECT_TRUE(balloon->isVisible()) << c.caption;
    EXPECT_TRUE(balloon->Text().startsWith(QString::fromUtf8(c.caption))) << c.caption;
  }
}

}  // namespace
