// DroviTong's shell on the offscreen platform: the start-up in its order
// (folders read and "drovi.din" untouched, the start-up document), the
// maximised frame with its tool bar and status bar, tool tips and status
// texts under the mouse, the command update, the recent files across two
// starts, help, About, the question before a modified document closes, and
// dropped files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>
#include <QToolTip>
#include <QUrl>

#include <string>
#include <vector>

#include "drovitong/doc_template.h"
#include "drovitong/drovitong_app.h"
#include "drovitong/drovitong_doc.h"
#include "drovitong/main_frame.h"
#include "drovitong/tong_commands.h"
#include "platform/desktop.h"
#include "tests/support/desktop_recorder.h"
#include "tests/support/event_loop.h"
#include "tests/support/isolated_home.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/modal_dialog.h"
#include "tests/support/temp_dir.h"
#include "widgets/skin_bitmaps.h"

namespace {

const std::string kSettingsFile = "/m/avi/\n/m/project/\n/m/img/\n/m/audio/\n/m/video/\n1\n0\n";

class MainFrameTest : public ::testing::Test {
 protected:
  MainFrameTest() {
    SetSkinProgram(ESkinProgram::kDroviTong);
    ::mkdir(Software().c_str(), 0700);
    m_home.WriteUserStore("[Software\\drovi]\ndata=" + m_home.Root() + "\nsoftware=" + Software() + "\n");
    WriteFileBytes(Software() + "drovi.din", kSettingsFile);
  }
  std::string Software() const { return m_home.Root() + "software/"; }

  CIsolatedHome m_home;
};

QWidget* ButtonOf(CMainFrame& frame, int id) { return frame.ToolBar()->widgetForAction(frame.Action(id)); }

TEST_F(MainFrameTest, StartsMaximisedOnTheStartUpDocumentWithoutWritingTheSettingsFile) {
  struct stat before {};
  ASSERT_EQ(::stat((Software() + "drovi.din").c_str(), &before), 0);
  CDroviTongApp app;
  ASSERT_TRUE(app.InitInstance({}));
  CMainFrame* frame = app.MainFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_TRUE(frame->windowState() & Qt::WindowMaximized);
  EXPECT_EQ(frame->windowTitle().toStdString(), "이름없음 - DroviTong");
  EXPECT_FALSE(frame->windowIcon().isNull());
  // The tool bar starts at the top and may go to any side.
  EXPECT_EQ(frame->toolBarArea(frame->ToolBar()), Qt::TopToolBarArea);
  EXPECT_EQ(frame->ToolBar()->allowedAreas(), Qt::AllToolBarAreas);
  EXPECT_TRUE(frame->ToolBar()->isMovable());
  const QLabel* idle = frame->statusBar()->findChild<QLabel*>();
  ASSERT_NE(idle, nullptr);
  EXPECT_EQ(idle->text().toStdString(), "준비");

  // The folders come from the store and the settings file.
  EXPECT_EQ(app.Folders().softwareFolder, Software());
  EXPECT_EQ(app.Folders().project, "/m/project/");
  EXPECT_EQ(app.Folders().loadNotice, 0);
  // The start-up document: the flag cleared, the document not set up.
  EXPECT_EQ(app.StartupFlag(), 0);
  EXPECT_TRUE(app.Document()->IsNotSetUp());
  EXPECT_FALSE(app.Document()->IsModified());
  frame->close();

  struct stat after {};
  ASSERT_EQ(::stat((Software() + "drovi.din").c_str(), &after), 0);
  EXPECT_EQ(ReadFileBytes(Software() + "drovi.din"), kSettingsFile);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

TEST_F(MainFrameTest, TheMouseOverAToolButtonShowsItsStatusTextAndToolTip) {
  CDroviTongApp app;
  ASSERT_TRUE(app.InitInstance({}));
  CMainFrame& frame = *app.MainFrame();
  struct Case {
    int id;
    const char* status;
    const char* tip;
  };
  const Case cases[] = {
      {kCmdAddMovie, "AVI 동영상 객체를 설정합니다.", "동영상객체"},
      {kCmdFileOpen, "기존 문서를 엽니다", "열기"},
      {kCmdPreview, "미리보기를 합니다.", "미리보기"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    QWidget* button = ButtonOf(frame, c.id);
    ASSERT_NE(button, nullptr);
    const QPoint centre = button->rect().center();
    QEnterEvent enter(centre, button->mapTo(&frame, centre), button->mapToGlobal(centre));
    QApplication::sendEvent(button, &enter);
    EXPECT_EQ(frame.statusBar()->currentMessage().toStdString(), c.status);
    QHelpEvent help(QEvent::ToolTip, centre, button->mapToGlobal(centre));
    QApplication::sendEvent(button, &help);
    EXPECT_TRUE(ProcessEventsUntil([&] { return QToolTip::text().toStdString() == c.tip; }, 5000))
        << QToolTip::text().toStdString();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    EXPECT_TRUE(frame.statusBar()->currentMessage().isEmpty());
  }
  QToolTip::hideText();
}

TEST_F(MainFrameTest, OneUpdateEnablesTheCommandsFromTheViewsState) {
  CDroviTongApp app;
  ASSERT_TRUE(app.InitInstance({}));
  CMainFrame& frame = *app.MainFrame();
  // The start-up document is not set up: editing waits for New or Open.
  for (const int id : {kCmdAddMovie, kCmdAddAudio, kCmdPreview, kCmdExport, kCmdFileSave, kCmdDeleteObject})
    EXPECT_FALSE(frame.Action(id)->isEnabled()) << id;
  for (const int id : {kCmdFileNew, kCmdFileOpen, kCmdHelp, kCmdAppAbout})
    EXPECT_TRUE(frame.Action(id)->isEnabled()) << id;
  EXPECT_FALSE(ButtonOf(frame, kCmdAddMovie)->isEnabled());
  // Every command of the table has its action, keyed by its id.
  for (const TongCommand& command : TongCommands()) {
    QAction* action = frame.Action(command.id);
    ASSERT_NE(action, nullptr) << command.id;
    EXPECT_EQ(action->data().toInt(), command.id);
  }
}

TEST_F(MainFrameTest, EightRecentFilesSurviveARestart) {
  {
    CDroviTongApp app;
    ASSERT_TRUE(app.InitInstance({}));
    for (int i = 1; i <= 9; ++i) app.AddToRecentFileList("/docs/" + std::to_string(i) + ".qtd");
    EXPECT_EQ(app.MainFrame()->RecentFilesMenu()->actions().size(), 8);
    app.MainFrame()->close();
  }
  CDroviTongApp again;
  ASSERT_TRUE(again.InitInstance({}));
  std::vector<std::string> expected;
  for (int i = 9; i >= 2; --i) expected.push_back("/docs/" + std::to_string(i) + ".qtd");
  EXPECT_EQ(again.RecentFiles().Paths(), expected);
  const QList<QAction*> shown = again.MainFrame()->RecentFilesMenu()->actions();
  ASSERT_EQ(shown.size(), 8);
  EXPECT_EQ(shown.front()->text().toStdString(), "&1 /docs/9.qtd");
  EXPECT_EQ(shown.back()->text().toStdString(), "&8 /docs/2.qtd");
}

TEST_F(MainFrameTest, HelpOpensTheHelpPageOfTheSoftwareFolderAndAboutShowsItsBox) {
  InstallHelpPages(Software());
  CDroviTongApp app;
  ASSERT_TRUE(app.InitInstance({}));
  std::vector<std::string> opened;
  const DesktopOpenHandler previous = SetDesktopOpenHandler([&](const std::string& path) {
    opened.push_back(path);
    return true;
  });
  app.MainFrame()->RunCommand(kCmdHelp);
  SetDesktopOpenHandler(previous);
  EXPECT_EQ(opened, std::vector<std::string>{"file://" + Software() + "help/drovitong.html"});

  std::string title;
  PressButtonWhenModal("ok", &title);
  app.MainFrame()->RunCommand(kCmdAppAbout);
  EXPECT_EQ(title, "DroviTong 정보");
}

TEST_F(MainFrameTest, ClosingAModifiedDocumentAsksFirst) {
  CDroviTongApp app;
  ASSERT_TRUE(app.InitInstance({}));
  app.Document()->SetModified(true);
  {
    CMessageBoxRecorder boxes({IDCANCEL});
    EXPECT_FALSE(app.MainFrame()->close());
    EXPECT_TRUE(app.MainFrame()->isVisible());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "데이터가 수정되었습니다. 저장 하시겠습니까?");
  }
  CMessageBoxRecorder boxes({IDNO});
  EXPECT_TRUE(app.MainFrame()->close());
  EXPECT_EQ(boxes.Boxes().size(), 1u);
}

// A document that records what reached its open hook.
class CRecordingDoc : public CDroviTongDoc {
 public:
  using CDroviTongDoc::CDroviTongDoc;
  bool OnOpenDocument(const std::string& path) override {
    opened.push_back(path);
    return CDroviTongDoc::OnOpenDocument(path);
  }
  std::vector<std::string> opened;
};

// A frame over a recording document, as the program builds them.
struct RecordingFrame {
  int startup = 1;
  WorkFolders folders;
  CRecentFileList recent;
  CRecordingDoc document{startup};
  CSingleDocTemplate docTemplate{document, recent, folders};
  CMainFrame frame{docTemplate, {}};
};

// Drags the files onto the target and drops them there; true when the drag
// was accepted.
bool DropFiles(QWidget& target, const QList<QUrl>& urls) {
  QMimeData files;
  files.setUrls(urls);
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&target, &enter);
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&target, &drop);
  return enter.isAccepted();
}

TEST_F(MainFrameTest, DroppedFilesGoToTheDocumentsOpenHook) {
  RecordingFrame shell;
  CRecordingDoc& document = shell.document;
  ASSERT_TRUE(shell.docTemplate.NewDocument());
  EXPECT_TRUE(shell.frame.acceptDrops());

  EXPECT_TRUE(DropFiles(shell.frame, {QUrl::fromLocalFile("/media/clip.avi"), QUrl::fromLocalFile("/media/song.qvo")}))
      << "the drag was not accepted";
  EXPECT_TRUE(document.opened.empty()) << "opened inside the drop";
  ASSERT_TRUE(ProcessEventsUntil([&] { return document.opened.size() == 2; }));
  EXPECT_EQ(document.opened, (std::vector<std::string>{"/media/clip.avi", "/media/song.qvo"}));
  // Media files do not replace the document: its title stays.
  EXPECT_EQ(shell.frame.windowTitle().toStdString(), "이름없음 - DroviTong");
  EXPECT_TRUE(shell.recent.Paths().empty());
}

// A modified document: media dropped on it are added without the save
// question; a project dropped on it asks first, once the drop has ended.
TEST_F(MainFrameTest, OnlyADroppedProjectAsksToSaveAndOnlyAfterTheDrop) {
  RecordingFrame shell;
  CRecordingDoc& document = shell.document;
  ASSERT_TRUE(shell.docTemplate.NewDocument());
  document.SetModified(true);
  const auto dropOn = [&](const char* path) { DropFiles(shell.frame, {QUrl::fromLocalFile(path)}); };
  CMessageBoxRecorder boxes({IDCANCEL});
  for (const char* media : {"/media/clip.avi", "/media/still.jpg", "/media/song.qvo"}) {
    SCOPED_TRACE(media);
    const std::size_t opened = document.opened.size();
    dropOn(media);
    ASSERT_TRUE(ProcessEventsUntil([&] { return document.opened.size() == opened + 1; }));
  }
  const auto asked = [&] {
    for (const auto& box : boxes.Boxes())
      if (box.text == CSingleDocTemplate::kSaveQuestion) return true;
    return false;
  };
  EXPECT_FALSE(asked()) << "a media file asked to save";
  dropOn("/projects/other.qtd");
  EXPECT_FALSE(asked()) << "asked inside the drop";
  ASSERT_TRUE(ProcessEventsUntil(asked));
  EXPECT_TRUE(document.IsModified()) << "cancelled: the document stays";
}

TEST_F(MainFrameTest, AFileOnTheCommandLineIsOpenedInsteadOfTheStartUpDocument) {
  {
    CDroviTongApp app;
    ASSERT_TRUE(app.InitInstance({"/media/clip.avi"}));
    EXPECT_EQ(app.StartupFlag(), 1) << "no start-up document was made";
    EXPECT_TRUE(app.Document()->PathName().empty());
  }
  // A document that cannot be read ends the program.
  CDroviTongApp app;
  EXPECT_FALSE(app.InitInstance({m_home.Root() + "missing.qtd"}));
}

}  // namespace
