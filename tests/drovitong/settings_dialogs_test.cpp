// DroviTong's small value dialogs offscreen: the ranges that keep values a
// reader can take, the unit switch of the movement dialog and its refusal of
// a zero duration, the split of a picked export path, the sync value's
// steps and bounds, the picker of the block dialog and the rename of a
// made sound file.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <fstream>
#include <string>

#include "drovitong/dialogs/block_load_dlg.h"
#include "drovitong/dialogs/block_size_dlg.h"
#include "drovitong/dialogs/move_info_dlg.h"
#include "drovitong/dialogs/scene_export_dlg.h"
#include "drovitong/dialogs/sound_made_dlg.h"
#include "drovitong/dialogs/sound_sync_dlg.h"
#include "drovitong/timeline/qvo_maker.h"
#include "tests/support/file_dialog_recorder.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_dir.h"

namespace {

// A missing child is reported with its name as a failure, but the test goes on and the null
// pointer is returned.
template <typename T>
T* Child(const QWidget& dialog, const char* name) {
  T* child = dialog.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

void Click(const QWidget& dialog, const char* name) { QTest::mouseClick(Child<QPushButton>(dialog, name), Qt::LeftButton); }

TEST(MoveInfoDlg, SwitchingUnitsDividesOrMultipliesByTheRateAsWholeNumbers) {
  struct Case {
    int frames;
    int fps;
    int seconds;
    int back;
  };
  // Seconds are frames divided by fps in whole numbers, and going back multiplies. 100 at 25 gives
  // 4 and then 100, while 10 at 25 gives 0, and the lost frames stay lost on the way back. A rate
  // of 0 leaves the value at 50 both ways.
  const Case cases[] = {{100, 25, 4, 100}, {10, 25, 0, 0}, {90, 30, 3, 90}, {50, 0, 50, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frames << " at " << c.fps);
    // The dialog starts in frames, radio1039, with Info().seconds false.
    CMoveInfoDlg dialog({0, 0, c.frames, false}, c.fps);
    dialog.show();
    EXPECT_TRUE(Child<QRadioButton>(dialog, "radio1039")->isChecked());
    QTest::mouseClick(Child<QRadioButton>(dialog, "radio1038"), Qt::LeftButton);
    EXPECT_EQ(Child<QSpinBox>(dialog, "spin1004")->value(), c.seconds);
    EXPECT_TRUE(dialog.Info().seconds);
    QTest::mouseClick(Child<QRadioButton>(dialog, "radio1039"), Qt::LeftButton);
    EXPECT_EQ(Child<QSpinBox>(dialog, "spin1004")->value(), c.back);
    EXPECT_FALSE(dialog.Info().seconds);
  }
}

TEST(MoveInfoDlg, OkRefusesAZeroDurationAndTakesOne) {
  CMessageBoxRecorder boxes;
  // The coordinates are already held to plus or minus 3000 when the dialog is built, so -3500 and
  // 3500 come back as -3000 and 3000.
  CMoveInfoDlg dialog({-3500, 3500, 0, false}, 25);
  EXPECT_EQ(dialog.Info().x, -3000);
  EXPECT_EQ(dialog.Info().y, 3000);
  dialog.show();
  // A zero duration shows exactly one message and keeps the dialog open. After the duration is set
  // to 1, OK accepts without a second message.
  Click(dialog, "ok");
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, CMoveInfoDlg::kZeroDurationText);
  EXPECT_TRUE(dialog.isVisible());
  Child<QSpinBox>(dialog, "spin1004")->setValue(1);
  Click(dialog, "ok");
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST(SceneExportNames, APickedPathSplitsAtTheFileNamesLastDotOnly) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
  };
  // Only a dot inside the file name splits. "/home/a.b/scene" keeps its whole name, and "s.v2.bmp"
  // drops only ".bmp".
  const Case cases[] = {{"/pic/scene.bmp", "/pic/", "scene"},
                        {"/home/a.b/scene", "/home/a.b/", "scene"},
                        {"/p/s.v2.bmp", "/p/", "s.v2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const SceneExportPlace place = SplitSceneExportPath(c.path);
    EXPECT_EQ(place.folder, c.folder);
    EXPECT_EQ(place.name, c.name);
  }
  // Numbers are padded to three digits, and a folder given without its slash gets one, as in /pic
  // plus 12 giving /pic/scene012.bmp.
  EXPECT_EQ(SceneFileName({"/pic/", "scene"}, 7), "/pic/scene007.bmp");
  EXPECT_EQ(SceneFileName({"/pic", "scene"}, 12), "/pic/scene012.bmp");
}

TEST(SceneExportDlg, StartsWithThirtyScenesInThePictureFolderAndThePickerSetsBoth) {
  std::tm local{};
  // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 show as 2026 and 12. The hour,
  // minute and second are bracketed without padding.
  local.tm_year = 126;
  local.tm_mon = 11;
  local.tm_mday = 3;
  local.tm_hour = 9;
  local.tm_min = 5;
  local.tm_sec = 7;
  EXPECT_EQ(DefaultSceneExportName(local), "[OrvantaImgBlock]2026-12-3-[9][5][7].bmp");

  CFileDialogRecorder files({std::string("/home/a.b/scene.bmp")});
  CSceneExportDlg dialog("/pictures/");
  EXPECT_EQ(dialog.windowTitle().toStdString(), "영상 내보내기");
  EXPECT_EQ(dialog.Request().scenes, 30);
  EXPECT_EQ(dialog.Request().place.folder, "/pictures/");
  EXPECT_EQ(dialog.Request().place.name.rfind("[OrvantaImgBlock]", 0), 0u);
  // button1042 opens a save dialog in the picture folder. The picked path then replaces both the
  // folder and the name through the split above.
  Click(dialog, "button1042");
  ASSERT_EQ(files.Requests().size(), 1u);
  EXPECT_TRUE(files.Requests()[0].save);
  EXPECT_EQ(files.Requests()[0].folder, "/pictures/");
  EXPECT_EQ(dialog.Request().place.folder, "/home/a.b/");
  EXPECT_EQ(dialog.Request().place.name, "scene");
}

TEST(SoundSyncDlg, StepsStayInsideZeroToOneAndNonNumbersKeepTheValue) {
  struct Case {
    const char* name;
    double start;
    const char* typed;  // nullptr: keep the start
    const char* button;
    const char* shown;
  };
  // Each button moves the value by 0.001 and holds it inside 0 to 0.999. 0.0213 becomes 0.0223 or
  // 0.0203, and a step below 0 stays at "0". A typed 1.5 is held at 0.999 before the step, and
  // -0.2 is held at 0 so the step gives 0.001. "abc" keeps 0.25, so the step gives 0.251.
  const Case cases[] = {
      {"later", 0.0213, nullptr, "button1076", "0.0223"},
      {"earlier", 0.0213, nullptr, "button1077", "0.0203"},
      {"below zero", 0.0, nullptr, "button1077", "0"},
      {"too large", 0.0, "1.5", "button1076", "0.999"},
      {"negative", 0.0, "-0.2", "button1076", "0.001"},
      {"no number", 0.25, "abc", "button1076", "0.251"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSoundSyncDlg dialog(c.start);
    auto* edit = Child<QLineEdit>(dialog, "edit1075");
    if (c.typed != nullptr) edit->setText(QString::fromLatin1(c.typed));
    Click(dialog, c.button);
    EXPECT_EQ(edit->text().toStdString(), c.shown);
  }
  // Value() applies the same rules without a click: text that is not a number returns the start,
  // and 1.5 comes back below 1.
  CSoundSyncDlg typed(0.3);
  Child<QLineEdit>(typed, "edit1075")->setText(QStringLiteral("abc"));
  EXPECT_DOUBLE_EQ(typed.Value(), 0.3);
  Child<QLineEdit>(typed, "edit1075")->setText(QStringLiteral("1.5"));
  EXPECT_LT(typed.Value(), 1.0);
}

TEST(BlockDialogs, KeepTheirSpinsInsideTheRangesThatNeverDivideByZero) {
  struct Case {
    const char* spin;
    int low;
    int high;
  };
  // Values outside the ranges are pulled in at construction: width 0 becomes 1, height 5000
  // becomes 1000, and a load rate of 0 becomes 1.
  CBlockSizeDlg size({0, 5000});
  EXPECT_EQ(size.Size().width, 1);
  EXPECT_EQ(size.Size().height, 1000);
  WorkFolders folders;
  CBlockLoadDlg load({"", 0}, folders);
  EXPECT_EQ(load.Request().fps, 1);
  const std::pair<QWidget*, Case> cases[] = {{&size, {"spin1002", 1, 1000}},
                                             {&size, {"spin1003", 1, 1000}},
                                             {&load, {"spin1002", 1, 100}}};
  // Each spin refuses one below its low end and one above its high end and keeps the nearest
  // bound.
  for (const auto& [dialog, c] : cases) {
    SCOPED_TRACE(c.spin);
    QSpinBox* spin = Child<QSpinBox>(*dialog, c.spin);
    spin->setValue(c.low - 1);
    EXPECT_EQ(spin->value(), c.low);
    spin->setValue(c.high + 1);
    EXPECT_EQ(spin->value(), c.high);
  }
}

TEST(BlockLoadDlg, StartsAtTheDocumentsRateAndThePickerRemembersThePictureFolder) {
  CFileDialogRecorder files({std::string("/blocks/new/intro.pbl")});
  WorkFolders folders;
  folders.imgdata = "/pictures/";
  CBlockLoadDlg dialog({"", 30}, folders);
  EXPECT_EQ(dialog.windowTitle().toStdString(), "그림블록 로드하기");
  EXPECT_EQ(dialog.Request().fps, 30);
  // button1054 opens an open dialog, not a save, in folders.imgdata with kFilter. The picked
  // folder, with its trailing slash, is written back into the same WorkFolders.
  Click(dialog, "button1054");
  ASSERT_EQ(files.Requests().size(), 1u);
  EXPECT_FALSE(files.Requests()[0].save);
  EXPECT_EQ(files.Requests()[0].folder, "/pictures/");
  EXPECT_EQ(files.Requests()[0].filter, CBlockLoadDlg::kFilter);
  EXPECT_EQ(dialog.Request().path, "/blocks/new/intro.pbl");
  EXPECT_EQ(folders.imgdata, "/blocks/new/");
}

TEST(SoundMadeDlg, RenameShowsTheNewPathOrKeepsTheOldOneAfterTheMessage) {
  CTempDir dir;
  const std::string made = dir.File("made.qvo");
  // The file only has to exist so the rename has something to move.
  std::ofstream(made) << "pcm";
  CMessageBoxRecorder boxes;
  CFileDialogRecorder files({dir.File("missing/x.qvo"), dir.File("renamed.qvo")});
  CSoundMadeDlg dialog(made);
  auto* edit = Child<QLineEdit>(dialog, "edit1006");
  EXPECT_EQ(edit->text().toStdString(), made);

  // The first answer points into a folder that does not exist. The rename fails with one
  // kRenameFailedText message, and the edit still shows the old path.
  Click(dialog, "button1057");
  EXPECT_EQ(edit->text().toStdString(), made);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, kRenameFailedText);

  // The second answer succeeds: the edit and Path() both show renamed.qvo, the file is there and
  // no new message appears.
  Click(dialog, "button1057");
  EXPECT_EQ(edit->text().toStdString(), dir.File("renamed.qvo"));
  EXPECT_EQ(dialog.Path(), dir.File("renamed.qvo"));
  EXPECT_TRUE(std::ifstream(dir.File("renamed.qvo")).good());
  EXPECT_EQ(boxes.Boxes().size(), 1u);
}

}  // namespace
