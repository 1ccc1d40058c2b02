// The editor end to end with its own commands: a picture added, a fade-in
// applied through the effect panel, the project saved through Save As under
// a typed name, opened again through Open and exported through the export
// command under a typed name. The project opens with every record as saved,
// and the export is NAME.avi, mode 0644 under the usual umask, an XviD and
// AC-3 movie that ffmpeg decodes without a complaint.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "drovitong/doc_template.h"
#include "drovitong/document/qtd_document.h"
#include "drovitong/export/export_commands.h"
#include "drovitong/export/export_job.h"
#include "drovitong/panels/effect_panel.h"
#include "drovitong/panels/view_panels.h"
#include "drovitong/recent_file_list.h"
#include "drovitong/tong_commands.h"
#include "platform/work_folders.h"
#include "tests/drovitong/small_project.h"
#include "tests/media/avi_examiner_fixtures.h"
#include "tests/support/event_loop.h"
#include "tests/support/file_dialog_recorder.h"
#include "tests/support/isolated_home.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/replaced_file_checks.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kFadeIn = 2;  // the start list's "페이드 인"

TEST(SaveOpenExportThreads, AFadedProjectSavedOpenedAndExportedGivesADecodableNameDotAvi) {
  const CUmaskScope umask(022);
  CIsolatedHome home;
  CTempDir dir;
  CMessageBoxRecorder boxes;
  WorkFolders folders;
  folders.imgdata = dir.Path();
  folders.project = dir.Path();
  folders.softwareFolder = std::string(std::getenv("ORVANTA_SOURCE_DIR")) + "/resources/software/";
  int startup = 1;
  CDroviTongDoc doc{startup};
  CDroviTongView view;
  CRecentFileList recent;
  CSingleDocTemplate docTemplate(doc, recent, folders);
  ASSERT_TRUE(OpenProject(doc, view, 160, 120, 12));  // 3 s
  const ViewPanels panels = InstallViewPanels(view, folders);
  InstallExportCommands(view, dir.Path());
  view.resize(900, 700);
  view.show();
  ASSERT_TRUE(ProcessEventsUntil([&] { return panels.effect->isVisible(); }));

  QImage picture(80, 60, QImage::Format_RGB888);
  picture.fill(QColor(200, 120, 40));
  const std::string picturePath = dir.File("그림.bmp");
  ASSERT_TRUE(picture.save(QString::fromStdString(picturePath), "BMP"));
  view.AddMediaFile(picturePath, "BMP");
  ASSERT_EQ(doc.Project().ObjectCount(), 1);
  ASSERT_TRUE(ProcessEventsUntil([&] { return panels.effect->Object() == doc.Project().Objects()[0].get(); }));
  panels.effect->StartList()->setCurrentIndex(kFadeIn);
  QTest::mouseClick(panels.effect->StartButton(), Qt::LeftButton);
  ASSERT_EQ(doc.Project().ObjectCount(), 2) << "the fade's block";
  ASSERT_TRUE(boxes.Boxes().empty()) << boxes.Boxes()[0].text;

  {
    CFileDialogRecorder files({dir.File("작품")});
    ASSERT_TRUE(docTemplate.SaveDocumentAs());
  }
  const std::string project = dir.File("작품.qtd");
  ASSERT_EQ(doc.PathName(), project);
  const QtdFile saved = QtdFileOf(doc.Project());

  doc.SetSettingsAsker([](TongProjectSettings&) { return true; });
  ASSERT_TRUE(docTemplate.NewDocument());
  ASSERT_EQ(doc.Project().ObjectCount(), 0);
  {
    CFileDialogRecorder files({project});
    ASSERT_TRUE(docTemplate.OpenDocument());
  }
  ASSERT_TRUE(boxes.Boxes().empty()) << boxes.Boxes()[0].text;
  EXPECT_EQ(QtdFileOf(doc.Project()), saved);

  {
    CFileDialogRecorder files({dir.File("NAME")});
    view.OnCommand(kCmdExport);
    ASSERT_EQ(view.Busy(), EViewBusy::kExporting);
  }
  ASSERT_TRUE(ProcessEventsUntil([&] { return view.Busy() == EViewBusy::kIdle && !boxes.Boxes().empty(); }, 300000));
  EXPECT_EQ(boxes.Boxes().back().text, CExportJob::kFinishedText);
  const std::string output = dir.File("NAME.avi");
  ASSERT_TRUE(std::filesystem::is_regular_file(output));
  struct stat info {};
  ASSERT_EQ(::stat(output.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644u);
  int exitCode = -1;
  EXPECT_TRUE(AllDecodeComplaints(output, &exitCode).empty());
  EXPECT_EQ(exitCode, 0);
}

}  // namespace
