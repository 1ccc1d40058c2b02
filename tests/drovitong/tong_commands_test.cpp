// DroviTong's commands used through its frame, as a user reaches them: a
// tool-bar button or menu entry runs its command only while the document's
// state allows it (nothing set up yet, a project, a selection, a preview or
// an export running), and its effect is the command's own.
#include "drovitong/tong_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QTest>
#include <QToolBar>

#include <string>

#include "drovitong/document/tong_project.h"
#include "drovitong/drovitong_app.h"
#include "drovitong/drovitong_doc.h"
#include "drovitong/drovitong_view.h"
#include "drovitong/main_frame.h"
#include "tests/drovitong/stage_painted_object.h"
#include "tests/support/event_loop.h"
#include "tests/support/file_dialog_recorder.h"
#include "tests/support/isolated_home.h"
#include "tests/support/temp_dir.h"
#include "widgets/skin_bitmaps.h"

namespace {

class TongCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSkinProgram(ESkinProgram::kDroviTong);
    const std::string software = m_home.Root() + "software/";
    ::mkdir(software.c_str(), 0700);
    m_home.WriteUserStore("[Software\\drovi]\ndata=" + m_home.Root() + "\nsoftware=" + software + "\n");
    WriteFileBytes(software + "drovi.din", "/m/avi/\n/m/project/\n/m/img/\n/m/audio/\n/m/video/\n1\n0\n");
    ASSERT_TRUE(m_app.InitInstance({}));
    Document().SetSettingsAsker([](TongProjectSettings& settings) {
      settings.width = 64;
      settings.height = 48;
      settings.length = 4;
      return true;
    });
  }

  CMainFrame& Frame() { return *m_app.MainFrame(); }
  CDroviTongDoc& Document() { return *m_app.Document(); }
  CDroviTongView& View() { return *Frame().View(); }
  CTongProject& Project() { return Document().Project(); }

  // Clicks the command's tool-bar button.
  void Click(int id) {
    QWidget* button = Frame().ToolBar()->widgetForAction(Frame().Action(id));
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // Chooses the command's menu entry.
  void Choose(int id) { Frame().Action(id)->trigger(); }
  // Waits for the frame's idle update to show the command enabled or not.
  bool Offered(int id, bool enabled) {
    return ProcessEventsUntil([&] { return Frame().Action(id)->isEnabled() == enabled; }, 5000);
  }
  // A new project through the tool bar's New button.
  void NewProject() {
    Click(kCmdFileNew);
    ASSERT_TRUE(View().IsSetUp());
  }
  CTimelineObject* AddPicture(const char* name) {
    CTimelineObject* object = Project().AddPicture(CodedPicture(name[0]));
    object->SetName(name);
    return object;
  }
  std::string Order() {
    std::string order;
    for (const CActionNode& node : Project().Slots().Slot(Project().CurrentSlot())->Placements())
      order += node.object->Name();
    return order;
  }

  CIsolatedHome m_home;
  CDroviTongApp m_app;
};

TEST_F(TongCommandsTest, BeforeAProjectIsSetUpOnlyNewOpenAndHelpRun) {
  CFileDialogRecorder dialogs;  // every dialog cancelled
  EXPECT_FALSE(View().IsSetUp());
  for (const int id : {kCmdAddMovie, kCmdAddAudio, kCmdAddPicture, kCmdPreview, kCmdExport}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(Offered(id, false));
    Click(id);
  }
  EXPECT_TRUE(dialogs.Requests().empty()) << "no disabled button asked for a file";
  EXPECT_FALSE(View().IsBusy());
  for (const int id : {kCmdFileNew, kCmdFileOpen, kCmdHelp}) EXPECT_TRUE(Offered(id, true)) << id;
  NewProject();
  EXPECT_TRUE(Offered(kCmdAddMovie, true));
  Click(kCmdAddMovie);
  EXPECT_EQ(dialogs.Requests().size(), 1u) << "adding a movie asks for its file";
}

TEST_F(TongCommandsTest, ObjectCommandsRunOnlyOnASelectedObjectThatCanMove) {
  NewProject();
  AddPicture("A");
  CTimelineObject* b = AddPicture("B");
  ASSERT_EQ(Order(), "AB");
  // Nothing selected: the order commands do nothing.
  EXPECT_TRUE(Offered(kCmdToFront, false));
  Choose(kCmdToFront);
  EXPECT_EQ(Order(), "AB");
  // The last object cannot go further forward, but back.
  Project().Select(b);
  EXPECT_TRUE(Offered(kCmdLayerForward, false));
  Choose(kCmdLayerForward);
  EXPECT_EQ(Order(), "AB");
  EXPECT_TRUE(Offered(kCmdLayerBack, true));
  Choose(kCmdLayerBack);
  EXPECT_EQ(Order(), "BA");
  // Transparency is a check mark on the selected object.
  Choose(kCmdTransparent);
  EXPECT_TRUE(Frame().Action(kCmdTransparent)->isChecked());
  EXPECT_NE(b->Transparent(), 0);
}

TEST_F(TongCommandsTest, WhileAPreviewOrExportRunsOnlyItsStopRuns) {
  NewProject();
  AddPicture("A");
  struct Case {
    EViewBusy busy;
    int stop;
    int other;
  };
  const Case cases[] = {{EViewBusy::kPreviewing, kCmdStopPreview, kCmdStopExport},
                        {EViewBusy::kExporting, kCmdStopExport, kCmdStopPreview}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stop);
    View().SetBusy(c.busy);
    EXPECT_TRUE(Offered(c.stop, true));
    EXPECT_TRUE(Offered(c.other, false));
    // New would free the objects the running job reads: the click does nothing.
    EXPECT_TRUE(Offered(kCmdFileNew, false));
    Click(kCmdFileNew);
    EXPECT_EQ(Project().ObjectCount(), 1);
    for (const int id : {kCmdHelp, kCmdAppAbout}) EXPECT_TRUE(Offered(id, true)) << id;
    View().SetBusy(EViewBusy::kIdle);
    EXPECT_TRUE(Offered(c.stop, false));
    EXPECT_TRUE(Offered(kCmdFileNew, true));
  }
}

}  // namespace
