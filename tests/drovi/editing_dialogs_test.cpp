// The editing side's small dialogs: the cut/resize arithmetic and its
// refusals, the clip's format text, and the two sync values.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <QRegularExpression>

#include "drovi/pages/movie_list/audio_sync_dlg.h"
#include "drovi/pages/movie_list/cut_resize_dlg.h"
#include "drovi/editing/cut_resize_options.h"
#include "drovi/editing/source_clip.h"
#include "drovi/pages/movie_list/movie_file_info_dlg.h"
#include "tests/media/avi_examiner_fixtures.h"
#include "tests/support/file_dialog_recorder.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_dir.h"

// The last row shows the smaller proportion winning: 320 of 640 is a half and 1000 of 480 is more
// than double, so both sides are halved to 320 x 240. The third row shows odd sizes rounding down
// to a multiple of four even when nothing is resized.
TEST(CutResizeOptions, SizesKeepProportionsAndRoundToFour) {
  const struct {
    CutResizeSize current;
    CutResizeSize wanted;
    bool keep;
    CutResizeSize expected;
  } cases[] = {
      {{320, 240}, {200, 100}, true, {132, 100}},   // pw 63, ph 42: 134 x 100, rounded
      {{320, 240}, {200, 100}, false, {200, 100}},
      {{321, 241}, {321, 241}, false, {320, 240}},  // no resize still rounds
      {{320, 240}, {0, 0}, true, {0, 0}},           // 0 counts as 1: p = 0
      {{640, 480}, {320, 1000}, true, {320, 240}},
  };
  for (const auto& c : cases) {
    const CutResizeSize output = CutResizeOutputSize(c.current, c.wanted, c.keep);
    // The message names the wanted size, which tells a failing row apart.
    EXPECT_EQ(output.width, c.expected.width) << c.wanted.width << " x " << c.wanted.height;
    EXPECT_EQ(output.height, c.expected.height) << c.wanted.width << " x " << c.wanted.height;
  }
  // The argument order is size, cut, start, end. A 12-pixel width is refused and so is a cut whose
  // start equals its end. An empty string means the values are accepted. The last call passes a
  // start after the end, but with cut off the times are not checked.
  EXPECT_EQ(CutResizeRefusal({12, 240}, false, 0, 0), kCutResizeSizeRefusal);
  EXPECT_EQ(CutResizeRefusal({320, 240}, true, 2.0, 2.0), kCutResizeCutRefusal);
  EXPECT_EQ(CutResizeRefusal({320, 240}, true, 2.0, 3.5), "");
  EXPECT_EQ(CutResizeRefusal({16, 16}, false, 5.0, 1.0), "");
}

TEST(CutResizeDlg, RefusesWithTheDialogOpenAndReadsBackOnOk) {
  // The dialog starts from a current size of 320 x 240. Its widgets are found by object name, so
  // renaming one breaks this lookup.
  CCutResizeDlg dialog(320, 240, "/data/out.avi");
  auto* width = dialog.findChild<QSpinBox*>("width1179");
  auto* height = dialog.findChild<QSpinBox*>("height1180");
  auto* cut = dialog.findChild<QCheckBox*>("cut1192");
  auto* resize = dialog.findChild<QCheckBox*>("resize1191");
  auto* start = dialog.findChild<QDoubleSpinBox*>("start1193");
  auto* end = dialog.findChild<QDoubleSpinBox*>("end1194");
  ASSERT_TRUE(width && height && cut && resize && start && end);
  EXPECT_EQ(width->maximum(), 1000);
  // The start and end times follow the cut box, and the width follows the resize box. Resize is
  // checked again so the size checks below apply.
  EXPECT_FALSE(start->isEnabled());
  cut->setChecked(true);
  EXPECT_TRUE(start->isEnabled());
  resize->setChecked(false);
  EXPECT_FALSE(width->isEnabled());
  resize->setChecked(true);

  // Shown so that isVisible() can tell whether accept() closed the dialog or a refusal kept it
  // open.
  dialog.show();
  {
    // The recorder catches each refusal's message box so accept() does not block. Each refused
    // accept adds exactly one box.
    CMessageBoxRecorder boxes;
    start->setValue(3.0);
    end->setValue(2.0);
    dialog.accept();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, kCutResizeCutRefusal);
    EXPECT_TRUE(dialog.isVisible());
    // The cut is valid now, so the next refusal comes from the size: width 10 with
    // keep-proportions off.
    end->setValue(4.5);
    width->setValue(10);
    dialog.findChild<QCheckBox*>("keep1186")->setChecked(false);
    dialog.accept();
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].text, kCutResizeSizeRefusal);
    EXPECT_TRUE(dialog.isVisible());
  }
  // Back to the first table row (200 x 100 kept from 320 x 240), so the accepted size must be 132
  // x 100.
  dialog.findChild<QCheckBox*>("keep1186")->setChecked(true);
  width->setValue(200);
  height->setValue(100);
  {
    CFileDialogRecorder dialogs({std::string("/data/chosen")});
    dialog.findChild<QPushButton*>("browse1182")->click();
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].defaultExtension, "avi");
  }
  dialog.accept();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.NewWidth(), 132);
  EXPECT_EQ(dialog.NewHeight(), 100);
  EXPECT_TRUE(dialog.Cut());
  EXPECT_DOUBLE_EQ(dialog.StartSeconds(), 3.0);
  EXPECT_DOUBLE_EQ(dialog.EndSeconds(), 4.5);
  EXPECT_EQ(dialog.OutputPath(), "/data/chosen.avi");

  // The name carries the local time, so only its shape is checked: the folder, the bracketed
  // prefix, unpadded time fields each followed by its Korean unit, and .avi.
  const std::string path = CCutResizeDlg::DefaultOutputPath("/home/u/Drovi/avidata/");
  const QRegularExpression expected(QString::fromUtf8(
      R"(^/home/u/Drovi/avidata/\[DROVI\]\d{4}년\d+월\d+일\d+시\d+분\d+초\.avi$)"));
  EXPECT_TRUE(expected.match(QString::fromStdString(path)).hasMatch()) << path;
}

TEST(MovieFileInfoDlg, ShowsTheClipsFormat) {
  // The rate argument is in thousandths: 29970 prints as 29, so it is truncated. Zero sound frames
  // adds the no-sound suffix.
  EXPECT_EQ(MovieFileFormatText(250, 40, 320, 240, 25000), "프레임:250 오디오프레임:40 320 X 240 초당 25 프레임");
  EXPECT_EQ(MovieFileFormatText(50, 0, 160, 120, 29970), "프레임:50 오디오프레임:0 160 X 120 초당 29 프레임 사운드 없음");
  CTempDir folder;
  const std::string movie = folder.File("clip.avi");
  ASSERT_FALSE(WriteRealMovie(movie, 9).empty());  // 9 sound chunks: 9 blocks, 56 frames
  CSourceClip clip;
  // OpenOwnMovie returns 1 when the clip opens.
  ASSERT_EQ(clip.OpenOwnMovie(movie, "clip.avi"), 1);
  // The dialog's text comes from the opened clip, not from arguments.
  CMovieFileInfoDlg dialog(clip);
  EXPECT_EQ(dialog.FormatText(), "프레임:56 오디오프레임:9 160 X 120 초당 25 프레임");
  EXPECT_EQ(dialog.findChild<QLineEdit*>("path1117")->text().toStdString(), movie);
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("영화정보"));
}

TEST(AudioSyncDlg, GivesBackTheValuesOnOkOnly) {
  // The constructor values are the movie step and the lecture factor. They fill the two spin
  // boxes.
  CAudioSyncDlg dialog(0.00106, 0.00085);
  auto* movie = dialog.findChild<QDoubleSpinBox*>("movie1185");
  auto* lecture = dialog.findChild<QDoubleSpinBox*>("lecture1186");
  ASSERT_TRUE(movie && lecture);
  EXPECT_DOUBLE_EQ(movie->value(), 0.00106);
  movie->setValue(0.00107);
  lecture->setValue(0.0009);
  // After reject() the getters still give the constructor value even though the spin box was
  // edited. The accept() that follows reads the edited boxes, so reject() does not reset them.
  dialog.reject();
  EXPECT_DOUBLE_EQ(dialog.MovieStep(), 0.00106);
  dialog.accept();
  EXPECT_DOUBLE_EQ(dialog.MovieStep(), 0.00107);
  EXPECT_DOUBLE_EQ(dialog.LectureFactor(), 0.0009);
}
