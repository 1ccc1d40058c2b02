// The web movie dialog: its file pickers, a conversion that closes it, a
// failure that shows its reason and keeps it open, and Cancel during a
// conversion.
#include "drovitong/server_file_dlg.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "tests/drovitong/tong_test_fixtures.h"
#include "tests/support/event_loop.h"
#include "tests/support/file_dialog_recorder.h"
#include "tests/support/media_fixture_test.h"
#include "tests/support/message_box_recorder.h"

namespace {

// Each test gets a fresh dialog over m_dir's folder, and m_boxes records every message box shown
// meanwhile so the tests can read the texts back.
class ExportServerFileDlgThreads : public CMediaFixtureTest {
 protected:
  // Runs OK and waits until the conversion has ended.
  void Convert(CServerFileDlg& dialog, const std::string& source, const std::string& output) {
    dialog.SourceField()->setText(QString::fromStdString(source));
    dialog.OutputField()->setText(QString::fromStdString(output));
    dialog.show();
    // accept() starts the conversion rather than closing; the dialog's result becomes Accepted
    // only after a successful conversion, which the success test waits for separately.
    dialog.accept();
    // A timeout fails the test, but an ASSERT in a helper returns only from the helper, so each
    // caller then waits on its own condition.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !dialog.IsConverting(); }, 60000));
  }

  CMessageBoxRecorder m_boxes;
};

TEST_F(ExportServerFileDlgThreads, FileButtonsAskWithTheirFiltersInTheAviFolder) {
  // The recorder answers the file dialogs in the order they open: the source picker gets the .avi,
  // the output picker the .qmv.
  CFileDialogRecorder files({"/영상/원본.avi", "/영상/웹.qmv"});
  CServerFileDlg dialog(m_dir.Path());
  // The source picker is the button named "1062" and the output picker is "1064"; each click opens
  // one file dialog.
  dialog.findChild<QPushButton*>("1062")->click();
  dialog.findChild<QPushButton*>("1064")->click();
  const auto requests = files.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_FALSE(requests[0].save);
  EXPECT_EQ(requests[0].filter, CServerFileDlg::kSourceFilter);
  EXPECT_EQ(requests[0].fileName, "*.avi");
  EXPECT_TRUE(requests[1].save);
  EXPECT_EQ(requests[1].filter, CServerFileDlg::kOutputFilter);
  EXPECT_EQ(requests[1].fileName, "*.qmv");
  for (const auto& request : requests) EXPECT_EQ(request.folder, m_dir.Path());
  EXPECT_EQ(dialog.SourceField()->text().toStdString(), "/영상/원본.avi");
  EXPECT_EQ(dialog.OutputField()->text().toStdString(), "/영상/웹.qmv");
}

// The extension added depends on the picker: "원본" becomes "원본.avi" and "demo_export" becomes
// "demo_export.qmv".
TEST_F(ExportServerFileDlgThreads, NamesTypedWithoutAnExtensionGetTheFiltersOwn) {
  CFileDialogRecorder files({"/영상/원본", "/영상/demo_export"});
  CServerFileDlg dialog(m_dir.Path());
  dialog.findChild<QPushButton*>("1062")->click();
  dialog.findChild<QPushButton*>("1064")->click();
  EXPECT_EQ(dialog.SourceField()->text().toStdString(), "/영상/원본.avi");
  EXPECT_EQ(dialog.OutputField()->text().toStdString(), "/영상/demo_export.qmv");
}

TEST_F(ExportServerFileDlgThreads, ASuccessfulConversionClosesTheDialogWithAFullBar) {
  const std::string avi = m_dir.File("movie.avi");
  ASSERT_TRUE(WriteTaggedMovie(avi, TaggedMovie(KeysEvery(24, 6))));
  CServerFileDlg dialog(m_dir.Path());
  Convert(dialog, avi, m_dir.File("movie.qmv"));
  // Converting ends before the dialog is accepted, so this needs a second wait after Convert.
  ASSERT_TRUE(ProcessEventsUntil([&] { return dialog.result() == QDialog::Accepted; }, 10000));
  EXPECT_TRUE(std::filesystem::exists(m_dir.File("movie.qmv")));
  // A full bar ends exactly at kBarLeft + kBarWidth.
  EXPECT_EQ(dialog.BarRight(), CServerFileDlg::kBarLeft + CServerFileDlg::kBarWidth);
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(ExportServerFileDlgThreads, AFailureShowsItsReasonAndTheDialogStays) {
  const std::string foreign = Make(MediaFixture::AviXvidAc3);
  CServerFileDlg dialog(m_dir.Path());
  Convert(dialog, foreign, m_dir.File("web.qmv"));
  // On failure the text appears only in a box; the dialog stays open and no output file is left.
  ASSERT_TRUE(ProcessEventsUntil([&] { return !m_boxes.Boxes().empty(); }, 10000));
  EXPECT_EQ(m_boxes.Boxes().front().text, "Orvanta로 제작된 AVI 파일이 아닙니다.");
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(std::filesystem::exists(m_dir.File("web.qmv")));
}

TEST(ExportServerFileBar, GrowsTo396Pixels) {
  struct Case {
    std::uint32_t done, count;
    int length;
  };
  // The length is 396 * done / count, rounded down: 1/4 gives 99, 3/7 gives 169 (from 169.7), and
  // a zero count gives 0 instead of dividing by zero.
  const Case cases[] = {{0, 4, 0}, {1, 4, 99}, {3, 7, 169}, {4, 4, 396}, {0, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(CServerFileDlg::BarLength(c.done, c.count), c.length) << c.done << "/" << c.count;
}

}  // namespace
