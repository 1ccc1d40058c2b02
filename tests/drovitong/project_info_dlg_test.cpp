// The project information dialog offscreen: it shows the settings passed
// in (length in seconds, the rate's entry), keeps its fields in their
// ranges (no side of 0, which the document file refuses), gives back the
// settings with fps following the rate, and its two pickers set the output.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "drovitong/project_info_dlg.h"
#include "tests/support/file_dialog_recorder.h"

namespace {

// When no child has that name, a failure is recorded but nullptr is still returned to the caller.
template <typename T>
T* Child(const CProjectInfoDlg& dialog, const char* name) {
  T* child = dialog.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

// The length is held as four times the seconds shown: 600 appears as 150 s.
TongProjectSettings ThirtyFrames() {
  TongProjectSettings settings;
  settings.width = 320;
  settings.height = 240;
  settings.length = 600;  // 150 s
  settings.thirty = 1;
  settings.fps = 30;
  // The non-Latin path checks that the text passes through the dialog unchanged.
  settings.outputName = "/영상/출력.avi";
  return settings;
}

TEST(ProjectInfoDlg, ShowsTheSettingsAndGivesThemBackWithTheRate) {
  CProjectInfoDlg dialog(ThirtyFrames());
  EXPECT_EQ(dialog.windowTitle().toStdString(), "제작 영상 정보");
  EXPECT_EQ(Child<QSpinBox>(dialog, "spin1002")->value(), 320);
  EXPECT_EQ(Child<QSpinBox>(dialog, "spin1003")->value(), 240);
  EXPECT_EQ(Child<QSpinBox>(dialog, "spin1005")->value(), 150);
  auto* rate = Child<QComboBox>(dialog, "combo1031");
  EXPECT_EQ(rate->currentText().toStdString(), "30Frame");
  EXPECT_EQ(rate->itemText(0).toStdString(), "25Frame");
  EXPECT_EQ(Child<QLineEdit>(dialog, "edit1006")->text().toStdString(), "/영상/출력.avi");

  // Index 0 is 25Frame, so Settings gives thirty = 0 and fps = 25.
  rate->setCurrentIndex(0);
  Child<QSpinBox>(dialog, "spin1005")->setValue(5000);
  const TongProjectSettings settings = dialog.Settings();
  EXPECT_EQ(settings.thirty, 0);
  EXPECT_EQ(settings.fps, 25);
  // 5000 s shown times 4 is 20000.
  EXPECT_EQ(settings.length, 20000);
}

TEST(ProjectInfoDlg, KeepsEveryFieldInItsRange) {
  struct Case {
    const char* spin;
    int low;
    int high;
  };
  // Width and height start at 1, but the length may be 0.
  const Case cases[] = {{"spin1002", 1, 1024}, {"spin1003", 1, 1024}, {"spin1005", 0, 5000}};
  CProjectInfoDlg dialog(ThirtyFrames());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spin);
    QSpinBox* spin = Child<QSpinBox>(dialog, c.spin);
    // QSpinBox clamps a value outside its range to the nearest bound.
    spin->setValue(c.low - 1);
    EXPECT_EQ(spin->value(), c.low);
    spin->setValue(c.high + 1);
    EXPECT_EQ(spin->value(), c.high);
  }
  // Settings beyond the ranges are shown clamped.
  TongProjectSettings wide = ThirtyFrames();
  wide.width = 4000;
  // Height 0 is below the minimum and is shown as 1.
  wide.height = 0;
  CProjectInfoDlg clamped(wide);
  EXPECT_EQ(clamped.Settings().width, 1024);
  EXPECT_EQ(clamped.Settings().height, 1);
}

TEST(ProjectInfoDlg, ThePickersSetTheOutputFileOrItsFolder) {
  CProjectInfoDlg dialog(ThirtyFrames());
  // The recorder answers the picker calls in order: the file picker, the folder picker, then a
  // cancel.
  CFileDialogRecorder dialogs({std::string("/다른/새 영상.avi"), std::string("/폴더/아무 이름.avi"), std::nullopt});
  Child<QPushButton>(dialog, "button1007")->click();
  EXPECT_EQ(dialog.Settings().outputName, "/다른/새 영상.avi");
  Child<QPushButton>(dialog, "button1008")->click();
  // The folder picker keeps the current file name and swaps only its folder: from "/폴더/아무 이름.avi"
  // only "/폴더/" is used.
  EXPECT_EQ(dialog.Settings().outputName, "/폴더/새 영상.avi");
  Child<QPushButton>(dialog, "button1007")->click();  // cancelled: unchanged
  EXPECT_EQ(dialog.Settings().outputName, "/폴더/새 영상.avi");
  const FileDialogRequest first = dialogs.Requests().front();
  EXPECT_TRUE(first.save);
  // The first request splits the original "/영상/출력.avi" into a folder with a trailing slash and a
  // file name.
  EXPECT_EQ(first.folder, "/영상/");
  EXPECT_EQ(first.fileName, "출력.avi");
}

}  // namespace
