/*
 * Tests the movie information dialog: first its text formatter on plain numbers, then the dialog
 * opened on a freshly written movie, checking its title, text and read-only text box.
 */
#include "drovi/pages/movie_list/movie_info_dlg.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include <string>

#include "drovi/editing/source_clip.h"
#include "tests/media/avi_examiner_fixtures.h"
#include "tests/support/modal_dialog.h"

namespace {

TEST(MovieInfoDlg, FormatsTheTextAsWritten) {
  // The rate 29970 shows as 29 and the count 23 as 5 seconds: both are cut to whole numbers, not
  // rounded.
  EXPECT_EQ(MovieInfoText("/m/a.avi", 320, 240, 29970, 23),
            "피일명:/m/a.avi\r\n가로:320 세로:240\r\n초당 샘플수:29\r\n전체시간: 5 초");
}

TEST(MovieInfoDlg, ShowsTheClipsPathSizeRateAndWholeSeconds) {
  CTempDir dir;
  const std::string path = dir.File("산책.avi");
  // Nine sound chunks: the reader counts the eight whole blocks between them.
  ASSERT_FALSE(WriteRealMovie(path, 9, 176, 144).empty());
  CSourceClip clip;
  ASSERT_EQ(clip.OpenOwnMovie(path, "산책.avi"), 1);

  CMovieInfoDlg info(clip);
  std::string title;
  // Set up before exec, which blocks until the button closes the dialog.
  PressButtonWhenModal("ok", &title);
  EXPECT_EQ(info.exec(), QDialog::Accepted);
  EXPECT_EQ(title, "영화 정보");
  EXPECT_EQ(info.Text(), "피일명:" + path + "\r\n가로:176 세로:144\r\n초당 샘플수:25\r\n전체시간: 2 초");
  const auto* edit = info.findChild<QPlainTextEdit*>(QStringLiteral("1184"));
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->isReadOnly());
  // The box holds the same text with each \r\n shown as \n.
  EXPECT_EQ(edit->toPlainText().toStdString(),
            "피일명:" + path + "\n가로:176 세로:144\n초당 샘플수:25\n전체시간: 2 초");
}

}  // namespace
