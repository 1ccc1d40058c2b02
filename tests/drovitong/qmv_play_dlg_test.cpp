// The test page's dialog and its command 32816: the defaults, the movie and
// page pickers, the values handed to the page writer after OK, Cancel that
// writes nothing, and a second run that starts from the defaults again.
#include "drovitong/dialogs/qmv_play_dlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "drovitong/drovitong_doc.h"
#include "drovitong/drovitong_view.h"
#include "drovitong/tong_commands.h"
#include "platform/paths.h"
#include "platform/work_folders.h"
#include "tests/support/file_dialog_recorder.h"
#include "tests/support/isolated_home.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/modal_steps.h"
#include "tests/support/temp_dir.h"

namespace {

// Takes a QWidget*, so it also works on the dialog handed to RunWhenModal steps.
template <typename T>
T* Field(QWidget* dialog, const char* name) {
  T* field = dialog->findChild<T*>(name);
  EXPECT_NE(field, nullptr) << name;
  return field;
}

// The field order matches FieldsOf. The defaulted == compares every field.
struct DialogFields {
  int width, height;
  std::string movie;
  bool local, take;
  int thumbnails;
  std::string page;
  bool operator==(const DialogFields&) const = default;
};

DialogFields FieldsOf(QWidget* dialog) {
  return {Field<QSpinBox>(dialog, "spin1073")->value(),
          Field<QSpinBox>(dialog, "spin1074")->value(),
          Field<QLineEdit>(dialog, "edit1065")->text().toStdString(),
          Field<QCheckBox>(dialog, "check1067")->isChecked(),
          Field<QCheckBox>(dialog, "check1068")->isChecked(),
          Field<QSpinBox>(dialog, "spin1072")->value(),
          Field<QLineEdit>(dialog, "edit1070")->text().toStdString()};
}

// Installs a player host start that records each page path and returns std::nullopt.
// SetPlayerHostStart returns the handler it replaces, and the destructor puts that one back, so no
// test leaves its recorder installed.
class CHostStartRecorder {
 public:
  CHostStartRecorder()
      : m_previous(SetPlayerHostStart([this](const std::string& page) -> std::optional<std::string> {
          pages.push_back(page);
          return std::nullopt;
        })) {}
  ~CHostStartRecorder() { SetPlayerHostStart(std::move(m_previous)); }
  std::vector<std::string> pages;

 private:
  PlayerHostStart m_previous;
};

// Both work folders live under the isolated home and are created before any dialog points into
// them.
class QmvPlayDlgTest : public ::testing::Test {
 protected:
  QmvPlayDlgTest() {
    m_folders.avidata = m_home.Root() + "avidata/";
    m_folders.project = m_home.Root() + "project/";
    paths::MakeFolder(m_folders.avidata);
    paths::MakeFolder(m_folders.project);
  }
  CIsolatedHome m_home;
  WorkFolders m_folders;
};

TEST_F(QmvPlayDlgTest, StartsFromTheDefaultsWithTheirRanges) {
  CQmvPlayDlg dialog(m_folders.avidata, m_folders.project);
  EXPECT_EQ(dialog.windowTitle().toStdString(), "QMV 파일 재생");
  // The defaults are 640x400, an empty movie, both boxes unchecked, 5 in spin1072, and test.html
  // in the project folder.
  EXPECT_EQ(FieldsOf(&dialog), (DialogFields{640, 400, "", false, false, 5, m_folders.project + "test.html"}));
  for (const char* name : {"spin1073", "spin1074"}) {
    EXPECT_EQ(Field<QSpinBox>(&dialog, name)->minimum(), 0);
    EXPECT_EQ(Field<QSpinBox>(&dialog, name)->maximum(), 2048);
  }
  EXPECT_EQ(Field<QSpinBox>(&dialog, "spin1072")->maximum(), 100);
  EXPECT_EQ(Field<QCheckBox>(&dialog, "check1067")->text().toStdString(), "로컬 컴퓨터");
  EXPECT_EQ(Field<QCheckBox>(&dialog, "check1068")->text().toStdString(), "동영상을 다른 웹에서 볼수 있도록 허가함");
}

TEST_F(QmvPlayDlgTest, ThePickersFillTheMovieAndThePage) {
  const std::string movie = m_folders.avidata + "웹 동영상.qmv";
  const std::string page = m_folders.project + "보기.htm";
  // The recorder answers the movie picker first and the page picker second.
  CFileDialogRecorder dialogs({movie, page});
  CQmvPlayDlg dialog(m_folders.avidata, m_folders.project);
  Field<QPushButton>(&dialog, "button1066")->click();
  Field<QPushButton>(&dialog, "button1071")->click();
  const std::vector<FileDialogRequest> requests = dialogs.Requests();
  ASSERT_EQ(requests.size(), 2u);
  const FileDialogRequest& open = requests[0];
  EXPECT_FALSE(open.save);
  // The filters are pipe-separated pairs of description and pattern, ending with a pipe.
  EXPECT_EQ(open.filter, "QMV 파일 (*.qmv)|*.qmv|모든파일 (*.*)|*.*|");
  EXPECT_EQ(open.fileName, "*.qmv");
  EXPECT_EQ(open.folder, m_folders.avidata);
  const FileDialogRequest& save = requests[1];
  EXPECT_TRUE(save.save);
  EXPECT_TRUE(save.confirmOverwrite);
  EXPECT_EQ(save.filter, "HTML 파일 (*.htm)|*.htm|모든파일 (*.*)|*.*|");
  EXPECT_EQ(save.fileName, "*.htm");
  EXPECT_EQ(save.folder, m_folders.project);
  const TestPageValues values = dialog.Values();
  EXPECT_EQ(values.movie, movie);
  // Picking the movie from a file also sets the local box.
  EXPECT_TRUE(values.local);
  EXPECT_EQ(values.page, page);
}

TEST_F(QmvPlayDlgTest, ACancelledPickerChangesNothing) {
  CFileDialogRecorder dialogs({std::nullopt, std::nullopt});
  CQmvPlayDlg dialog(m_folders.avidata, m_folders.project);
  Field<QPushButton>(&dialog, "button1066")->click();
  Field<QPushButton>(&dialog, "button1071")->click();
  EXPECT_EQ(FieldsOf(&dialog), (DialogFields{640, 400, "", false, false, 5, m_folders.project + "test.html"}));
}

// The document and the view point at each other before the command is installed on the view.
class QmvPlayCommandTest : public QmvPlayDlgTest {
 protected:
  QmvPlayCommandTest() {
    m_doc.SetView(&m_view);
    m_view.SetDocument(&m_doc);
    InstallQmvPlayCommand(m_view, m_folders);
  }
  // m_startup is declared before m_doc because m_doc's initializer reads it and members are built
  // in declaration order.
  int m_startup = 1;
  CDroviTongDoc m_doc{m_startup};
  CDroviTongView m_view;
};

TEST_F(QmvPlayCommandTest, OkWritesThePageAndASecondRunShowsTheDefaults) {
  CHostStartRecorder host;
  CMessageBoxRecorder boxes;
  // These steps act on the dialog while OnCommand below waits for it to close.
  RunWhenModal([](QWidget* dialog) {
    Field<QSpinBox>(dialog, "spin1073")->setValue(320);
    Field<QSpinBox>(dialog, "spin1074")->setValue(240);
    Field<QLineEdit>(dialog, "edit1065")->setText(QStringLiteral("http://example.org/a.qmv"));
    Field<QCheckBox>(dialog, "check1068")->setChecked(true);
    Field<QSpinBox>(dialog, "spin1072")->setValue(7);
    Field<QPushButton>(dialog, "ok")->click();
  });
  m_view.OnCommand(kCmdPlayQmv);
  const std::string page = m_folders.project + "test.html";
  EXPECT_EQ(host.pages, std::vector<std::string>{page});
  const std::string bytes = ReadFileBytes(page);
  // For the 240 entered, the page writes a height of 252.
  EXPECT_NE(bytes.find("width=\"320\" height=\"252\"> \r\n"), std::string::npos);
  // The local box was left unchecked, and the page writes Web = 1. Take = 1 comes from check1068,
  // and Subnail = 7 comes from spin1072.
  EXPECT_NE(bytes.find("<PARAM NAME=\"Web\" value=\"1\"> \r\n"), std::string::npos);
  EXPECT_NE(bytes.find("<PARAM NAME=\"Take\" value=\"1\"> \r\n"), std::string::npos);
  EXPECT_NE(bytes.find("<PARAM NAME=\"Subnail\" value=\"7\"> \r\n"), std::string::npos);

  DialogFields second;
  RunWhenModal([&second](QWidget* dialog) {
    second = FieldsOf(dialog);
    Field<QPushButton>(dialog, "cancel")->click();
  });
  m_view.OnCommand(kCmdPlayQmv);
  // The second run shows the defaults again, not the values from the first run.
  EXPECT_EQ(second, (DialogFields{640, 400, "", false, false, 5, page}));
  // The cancelled second run started no host.
  EXPECT_EQ(host.pages.size(), 1u);
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(QmvPlayCommandTest, CancelAndAnEmptyMovieWriteNothing) {
  CHostStartRecorder host;
  const std::string page = m_folders.project + "test.html";
  RunWhenModal([](QWidget* dialog) {
    Field<QLineEdit>(dialog, "edit1065")->setText(QStringLiteral("http://example.org/a.qmv"));
    Field<QPushButton>(dialog, "cancel")->click();
  });
  m_view.OnCommand(kCmdPlayQmv);
  // OK with the movie still empty must not write the page.
  RunWhenModal([](QWidget* dialog) { Field<QPushButton>(dialog, "ok")->click(); });  // the movie empty
  m_view.OnCommand(kCmdPlayQmv);
  RunWhenModal([](QWidget* dialog) {
    Field<QLineEdit>(dialog, "edit1065")->setText(QStringLiteral("http://example.org/a.qmv"));
    // A cleared page path with a movie set also writes nothing.
    Field<QLineEdit>(dialog, "edit1070")->clear();
    Field<QPushButton>(dialog, "ok")->click();
  });
  m_view.OnCommand(kCmdPlayQmv);
  EXPECT_FALSE(paths::FileExists(page));
  EXPECT_TRUE(host.pages.empty());
}

TEST_F(QmvPlayCommandTest, IsRefusedWhileTheViewIsBusy) {
  CHostStartRecorder host;
  m_view.SetBusy(EViewBusy::kExporting);
  m_view.OnCommand(kCmdPlayQmv);  // no dialog comes up: nothing waits for one
  // The view is set back to idle so the test leaves it unbusy.
  m_view.SetBusy(EViewBusy::kIdle);
  EXPECT_TRUE(host.pages.empty());
}

}  // namespace
