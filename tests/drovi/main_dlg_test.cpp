/*
 * Tests the main window against fake capture devices. The fixture installs a factory whose cameras
 * log each open and close into a shared DeviceLog and whose microphone logs its destruction, and
 * it restores the previous factory afterwards. Tests check which page each mode and tab shows,
 * where camera frames go through the global sinks, how camera size changes reopen devices, and
 * what quitting does with the recovery file. One test checks that a saved project dropped on a
 * fresh window comes back unchanged. The camera count comes from DeviceLog::cameras, so tests set
 * it before building CMainDlg.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QTabBar>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "drovi/pages/cam_frame_sinks.h"
#include "drovi/pages/movie_list/cut_resize_dlg.h"
#include "drovi/editing/movie_list_project_files.h"
#include "drovi/editing/project_file.h"
#include "drovi/editing/source_clip.h"
#include "drovi/pages/movie_list/movie_file_info_dlg.h"
#include "drovi/pages/lecture/lecture_recorder_dlg.h"
#include "drovi/app/main_dlg.h"
#include "drovi/pages/make_movie/make_movie_dlg.h"
#include "drovi/pages/movie_list/movie_list_dlg.h"
#include "drovi/pages/movie_record/movie_record_dlg.h"
#include "drovi/pages/movie_record/record_dlg.h"
#include "drovi/pages/whiteboard/whiteboard_dlg.h"
#include "media/mic_capture.h"
#include "platform/paths.h"
#include "platform/user_messages.h"
#include "tests/media/avi_examiner_fixtures.h"
#include "tests/support/file_dialog_recorder.h"
#include "tests/support/isolated_home.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/modal_dialog.h"
#include "tests/support/modal_steps.h"
#include "widgets/skin_state_button.h"

namespace {

// What the fake devices were asked to do.
struct DeviceLog {
  // Open returns this value, so the window believes this many cameras are attached.
  int cameras = 0;  // video input devices the fake cameras report
  // When false the microphone factory returns null, as if no microphone could be opened.
  bool microphoneOpens = true;
  // Entries in call order, such as "open1 320x240" or "close2", compared whole by the tests.
  std::vector<std::string> calls;
};

// A camera that logs its opens and closes and keeps only a show-frames flag; Open(1, 320, 240)
// logs "open1 320x240" and returns the shared camera count rather than a per-device result.
class CFakeCamera final : public ICameraDevice {
 public:
  CFakeCamera(DeviceLog& log, int index) : m_log(log), m_index(index) {}
  int Open(int device, int width, int height) override {
    m_log.calls.push_back("open" + std::to_string(device) + " " + std::to_string(width) + "x" +
                          std::to_string(height));
    return m_log.cameras;
  }
  // Close logs the index given at construction, not the device passed to Open, so the fixture's
  // alternating numbering decides whether it reads "close1" or "close2".
  void Close() override { m_log.calls.push_back("close" + std::to_string(m_index)); }
  void ShowFrames() override { m_showing = true; }
  void HideFrames() override { m_showing = false; }
  bool IsShowingFrames() const override { return m_showing; }

 private:
  DeviceLog& m_log;
  int m_index;
  bool m_showing = false;
};

// A microphone that is never opened and logs when it goes away.
class CLoggedMicrophone final : public CMicCapture {
 public:
  explicit CLoggedMicrophone(DeviceLog& log) : m_log(log) {}
  // Logging from the destructor lets a test see when the window releases the microphone relative
  // to the cameras.
  ~CLoggedMicrophone() override { m_log.calls.push_back("mic closed"); }

 private:
  DeviceLog& m_log;
};

class MainDlgTest : public ::testing::Test {
 protected:
  // The factory is installed in the initializer list so it is in place before any test body builds
  // a CMainDlg; the returned old factory is kept for the destructor.
  MainDlgTest()
      : m_previous(SetCaptureDeviceFactory(
            {[this] {
               // Cameras are numbered by creation count: the first gets 1 (1 % 2 == 1), the second
               // 2, the third 1 again, and so on.
               const int index = ++m_made % 2 == 1 ? 1 : 2;
               return std::make_unique<CFakeCamera>(m_log, index);
             },
             [this]() -> std::unique_ptr<CMicCapture> {
               if (!m_log.microphoneOpens) return nullptr;
               return std::make_unique<CLoggedMicrophone>(m_log);
             }})) {}
  // Putting the old factory back stops later tests from reaching these lambdas, which capture
  // this.
  ~MainDlgTest() override { SetCaptureDeviceFactory(std::move(m_previous)); }

  // Each test gets its own home folders; State() gives where the recovery file is looked for.
  CIsolatedHome m_home;
  DeviceLog m_log;
  int m_made = 0;
  CaptureDeviceFactory m_previous;
};

TEST_F(MainDlgTest, OpensOnTheMovieListWithTheWhiteboardOverlayAsSink) {
  m_log.cameras = 1;
  CMainDlg main;
  EXPECT_EQ(main.windowTitle().toStdString(), "Orvanta 동영상 편집기");
  EXPECT_EQ(main.Mode(), CMainDlg::kModeEdit);
  ASSERT_EQ(main.TabBar()->count(), 2);
  EXPECT_EQ(main.TabBar()->tabText(0).toStdString(), "영화만들기");
  EXPECT_EQ(main.TabBar()->tabText(1).toStdString(), "영화편집하기");
  // The window starts on the second tab, the editing one, in keeping with kModeEdit.
  EXPECT_EQ(main.TabBar()->currentIndex(), 1);
  EXPECT_FALSE(main.MovieListPage()->isHidden());
  EXPECT_TRUE(main.MovieRecordPage()->isHidden());
  EXPECT_TRUE(main.MakeMoviePage()->isHidden());
  EXPECT_TRUE(main.LectureRecorderPage()->isHidden());
  EXPECT_TRUE(main.Whiteboard()->isHidden());
  // In edit mode camera frames go to the whiteboard's overlay even though the whiteboard is
  // hidden.
  EXPECT_EQ(CamOverlaySink(), main.Whiteboard()->CamOverlay());
  EXPECT_EQ(main.CameraCount(), 1);
  // With one camera reported, only device 1 is opened, at 320 × 240.
  EXPECT_EQ(m_log.calls, std::vector<std::string>{"open1 320x240"});
  EXPECT_NE(main.Microphone(), nullptr);
  EXPECT_TRUE(main.acceptDrops());
}

TEST_F(MainDlgTest, HandOverOpensOnTheMovieRecordingPage) {
  // Built with true, the window starts in record mode and routes the overlay sink to the record
  // window instead of the whiteboard.
  CMainDlg main(true);
  EXPECT_EQ(main.Mode(), CMainDlg::kModeRecord);
  EXPECT_TRUE(main.MovieListPage()->isHidden());
  EXPECT_FALSE(main.MovieRecordPage()->isHidden());
  EXPECT_EQ(CamOverlaySink(), main.RecordWindow()->CamOverlay());
}

// One navigation: whichever way a page is reached, it is the only page shown,
// in the one place every page takes, and the tab bar names it.
TEST_F(MainDlgTest, EveryPageSwitchKeepsTheTabBarInStepAndThePageInPlace) {
  CMainDlg main;
  main.show();
  // Each step pairs an action with the page it must leave as the only visible one and the tab
  // index expected after it, so mode calls and direct tab changes go through the same checks.
  struct Step {
    const char* name;
    std::function<void()> go;
    std::function<QWidget*()> page;
    int tab;
  };
  const std::vector<Step> steps = {
      {"record mode", [&] { main.ShowRecordMode(); }, [&] { return main.MovieRecordPage(); }, 0},
      {"tab 영화편집하기", [&] { main.TabBar()->setCurrentIndex(1); }, [&] { return main.MovieListPage(); }, 1},
      {"tab 영화만들기", [&] { main.TabBar()->setCurrentIndex(0); }, [&] { return main.MakeMoviePage(); }, 0},
      {"edit mode", [&] { main.ShowEditMode(); }, [&] { return main.MovieListPage(); }, 1},
      {"whiteboard mode", [&] { main.ShowWhiteboardMode(); }, [&] { return main.LectureRecorderPage(); }, 0},
      {"record mode after the board", [&] { main.ShowRecordMode(); }, [&] { return main.MovieRecordPage(); }, 0},
      {"tab 영화편집하기 from recording", [&] { main.TabBar()->setCurrentIndex(1); },
       [&] { return main.MovieListPage(); }, 1},
  };
  // Checking all four pages after every step catches a switch that shows its page but leaves an
  // earlier one visible.
  const QWidget* pages[] = {main.MovieListPage(), main.MakeMoviePage(), main.MovieRecordPage(),
                            main.LectureRecorderPage()};
  // The first step's page geometry becomes the reference that every later page must match.
  std::optional<QRect> place;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.go();
    // Lets queued tab-change and layout handling run before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(main.TabBar()->currentIndex(), step.tab);
    for (const QWidget* page : pages) EXPECT_EQ(page->isHidden(), page != step.page()) << page->objectName().toStdString();
    if (!place) place = step.page()->geometry();
    EXPECT_EQ(step.page()->geometry(), *place) << "the page moved";
  }
}

TEST_F(MainDlgTest, ModeOperationsSwitchPagesAndSinks) {
  CMainDlg main;
  main.ShowWhiteboardMode();
  EXPECT_EQ(main.Mode(), CMainDlg::kModeWhiteboard);
  // The tab bar is disabled while the whiteboard is up.
  EXPECT_FALSE(main.TabBar()->isEnabled());
  EXPECT_TRUE(main.MovieListPage()->isHidden());
  EXPECT_FALSE(main.LectureRecorderPage()->isHidden());
  EXPECT_FALSE(main.Whiteboard()->isHidden());
  EXPECT_EQ(CamOverlaySink(), main.Whiteboard()->CamOverlay());
  const QRect board = main.Whiteboard()->frameGeometry();
  // The main window is placed right of the whiteboard's frame with a 20-pixel gap: a frame at x 0
  // and 800 wide puts the window at x 820.
  EXPECT_EQ(main.x(), board.x() + board.width() + 20);

  main.ShowRecordMode();
  EXPECT_EQ(main.Mode(), CMainDlg::kModeRecord);
  EXPECT_EQ(CamOverlaySink(), main.RecordWindow()->CamOverlay());

  main.ShowEditMode();
  EXPECT_EQ(main.Mode(), CMainDlg::kModeEdit);
  EXPECT_FALSE(main.MovieListPage()->isHidden());
  EXPECT_TRUE(main.MakeMoviePage()->isHidden());
}

TEST_F(MainDlgTest, CameraSizesMoveTheFrameSinks) {
  m_log.cameras = 2;
  CMainDlg main;
  // At 640 × 480 nothing is routed until the movie page is ready for frames.
  EXPECT_TRUE(main.SetCameras640());
  EXPECT_EQ(CamOverlaySink(), nullptr);
  EXPECT_EQ(CamPageSink(), nullptr);
  std::vector<uint8_t> frame(640 * 480 * 3);
  // With both sinks empty, a delivered frame is reported as kDropped.
  EXPECT_EQ(DeliverCamFrame(frame.data(), frame.size(), 640, 480), ECamFrameRoute::kDropped);
  main.SetCameras320();
  EXPECT_EQ(CamPageSink(), nullptr);
  EXPECT_EQ(CamOverlaySink(), main.Whiteboard()->CamOverlay());
  // A preview size keeps the overlay taking frames.
  main.SetCamPreviewSize(2);
  EXPECT_EQ(CamOverlaySink(), main.Whiteboard()->CamOverlay());
  // The two cameras made at start open at 320 × 240; each size change then closes and reopens them
  // one after the other, first at 640 × 480 and then back at 320 × 240. The preview size call adds
  // no entries.
  EXPECT_EQ(m_log.calls, (std::vector<std::string>{"open1 320x240", "open2 320x240", "close1",
                                                   "open1 640x480", "close2", "open2 640x480",
                                                   "close1", "open1 320x240", "close2",
                                                   "open2 320x240"}));
}

TEST_F(MainDlgTest, SwapCamerasNeedsTwoAndReturnsAfterTwoSwaps) {
  m_log.cameras = 1;
  {
    CMainDlg one;
    // With one camera a swap changes nothing, and camera 0 keeps showing frames.
    one.SwapCameras();
    EXPECT_TRUE(one.Camera(0)->IsShowingFrames());
    EXPECT_FALSE(one.Camera(1)->IsShowingFrames());
  }
  m_log.cameras = 2;
  CMainDlg two;
  EXPECT_EQ(two.CameraCount(), 2);
  two.SwapCameras();
  EXPECT_FALSE(two.Camera(0)->IsShowingFrames());
  EXPECT_TRUE(two.Camera(1)->IsShowingFrames());
  // A second swap brings back the starting state.
  two.SwapCameras();
  EXPECT_TRUE(two.Camera(0)->IsShowingFrames());
  EXPECT_FALSE(two.Camera(1)->IsShowingFrames());
}

TEST_F(MainDlgTest, MissingMicrophoneLeavesNoPointer) {
  m_log.microphoneOpens = false;
  CMainDlg main;
  EXPECT_EQ(main.Microphone(), nullptr);
}

TEST_F(MainDlgTest, ClosingStopsTheMicrophoneAndClearsTheSinks) {
  m_log.cameras = 2;
  {
    CMainDlg main;
    main.SetCameras640();
    m_log.calls.clear();
  }
  // Destruction stops the microphone first, then closes cameras 1 and 2, and empties both sinks.
  EXPECT_EQ(m_log.calls, (std::vector<std::string>{"mic closed", "close1", "close2"}));
  EXPECT_EQ(CamOverlaySink(), nullptr);
  EXPECT_EQ(CamPageSink(), nullptr);
}

TEST_F(MainDlgTest, QuitClosesCamerasDeletesTheRecoveryFileAndEnds) {
  m_log.cameras = 1;
  // The recovery file lives where a reboot does not empty it.
  const std::string recovery = m_home.State() + "orvanta/quillmartemp.qmb";
  std::filesystem::create_directories(m_home.State() + "orvanta");
  WriteFileBytes(recovery, "x");
  CMessageBoxRecorder boxes;
  CMainDlg main;
  main.show();
  m_log.calls.clear();
  // Closing counts as quitting: the window hides with a Rejected result, the recovery file is
  // deleted, the one camera is closed and no message box asks anything.
  main.close();
  EXPECT_TRUE(main.isHidden());
  EXPECT_EQ(main.result(), QDialog::Rejected);
  EXPECT_FALSE(std::filesystem::exists(recovery));
  EXPECT_EQ(m_log.calls, std::vector<std::string>{"close1"});
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(MainDlgTest, AHandOverRunKeepsTheRecoveryFile) {
  const std::string recovery = m_home.State() + "orvanta/quillmartemp.qmb";
  std::filesystem::create_directories(m_home.State() + "orvanta");
  WriteFileBytes(recovery, "x");
  CMessageBoxRecorder boxes;
  {
    // A window built in hand-over mode leaves the recovery file in place when it closes.
    CMainDlg main(true);
    main.show();
    main.close();
  }
  EXPECT_TRUE(std::filesystem::exists(recovery));
}

TEST_F(MainDlgTest, FramesGoThroughTheMainWindow) {
  CMainDlg main;
  std::vector<uint8_t> frame(320 * 240 * 3);
  // With the overlay sink set at start, a 320 × 240 frame through the window gives 0.
  EXPECT_EQ(main.OnCamFrame(frame.data(), frame.size(), 320, 240), 0);
  main.ClearCamFrameSink();
  EXPECT_EQ(CamOverlaySink(), nullptr);
}

TEST_F(MainDlgTest, MoveWindowInScreenRefusesRectanglesOffTheScreen) {
  CMainDlg main;
  // The arguments are left, top, right, bottom: (10, 20, 410, 320) gives a 400 × 300 rectangle at
  // (10, 20).
  main.MoveWindowInScreen(10, 20, 410, 320);
  EXPECT_EQ(main.geometry(), QRect(10, 20, 400, 300));
  // A rectangle at x 100000 lies off every screen, so the window keeps its last geometry.
  main.MoveWindowInScreen(100000, 20, 100400, 320);
  EXPECT_EQ(main.geometry(), QRect(10, 20, 400, 300));
}

TEST_F(MainDlgTest, AboutCommandShowsTheAboutDialog) {
  CMainDlg main;
  std::string title;
  // Queues a press of the "ok" button on the next modal dialog and records its title, so the modal
  // about box opened by OnSysCommand returns.
  PressButtonWhenModal("ok", &title);
  main.OnSysCommand(kAboutCommand | 0x3);  // the low four bits do not count
  EXPECT_EQ(title, "Orvanta 정보");
  main.OnSysCommand(0x20);  // any other command opens nothing
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace

// What a person does: saves a list of three clips, quits, starts again and
// drops the project file on the window: the same list comes back.
TEST_F(MainDlgTest, ASavedProjectDroppedOnANewWindowGivesTheSameList) {
  CTempDir folder;
  std::vector<std::string> movies;
  // Each file is a real movie from WriteRealMovie; an empty result means writing failed.
  for (const char* name : {"첫째.avi", "둘째.avi", "셋째.avi"}) {
    movies.push_back(folder.File(name));
    ASSERT_FALSE(WriteRealMovie(movies.back(), 4).empty());
  }
  const std::string project = folder.File("강의 모음.orv");
  ProjectFile saved;
  {
    CMessageBoxRecorder boxes;
    CMainDlg main;
    main.show();
    CMovieListDlg* page = main.MovieListPage();
    for (size_t i = 0; i < movies.size(); ++i) {
      ASSERT_TRUE(page->AddMovieFile(movies[i], paths::FileNameOf(movies[i])));
      // The values sent for i = 0, 1, 2 are 1, 2 and 0; the second clip's saved transitionId of 2
      // matches the value sent right after that clip was added.
      CUserMessageEvent transition(kMsgTransitionClicked, static_cast<std::intptr_t>(i % 3 == 2 ? 0 : i + 1), 0);
      QCoreApplication::sendEvent(page, &transition);
    }
    // The recorder answers the save dialog with the project path.
    CFileDialogRecorder dialogs({project});
    ASSERT_TRUE(page->SaveProject());
    // This snapshot of the list is what the reopened window must rebuild.
    saved = ProjectOfList(page->List());
    ASSERT_EQ(saved.clips.size(), 3u);
    EXPECT_EQ(saved.clips[1].transitionId, 2u);
    main.close();  // nothing unsaved: no question
    EXPECT_TRUE(boxes.Boxes().empty());

    // The two dialogs of the editing side, for a person to look at.
    CCutResizeDlg cut(page->List().Clip(0).Width(), page->List().Clip(0).Height(), folder.File("[DROVI]out.avi"));
    cut.grab().save(QStringLiteral("cut_resize_dialog.png"));
    CMovieFileInfoDlg info(page->List().Clip(0));
    info.grab().save(QStringLiteral("movie_file_info_dialog.png"));
  }
  CMessageBoxRecorder boxes;
  CMainDlg again;
  again.show();
  // Dropping the project file loads it as the list, named after the file and not marked modified,
  // with no message box.
  again.OnDropFiles({project});
  const ProjectFile reopened = ProjectOfList(again.MovieListPage()->List());
  EXPECT_EQ(reopened.clips, saved.clips);
  EXPECT_EQ(again.MovieListPage()->List().ProjectName(), project);
  EXPECT_FALSE(again.MovieListPage()->IsModified());
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(MainDlgTest, TheSoundSyncDialogSetsTheMainWindowsValues) {
  CMainDlg main;
  main.show();
  // It starts with the drop steps that keep an hour in step.
  EXPECT_DOUBLE_EQ(main.MovieFrameDropStep(), CMovieComposerPacing::kDefaultDropStep);
  // Both defaults are read from the main window before the dialog changes them.
  EXPECT_DOUBLE_EQ(main.LectureEngineFactor(), CLectureFramePacer::kProgramDropStep);
  CSkinStateButton* button = main.MovieListPage()->Button(CMovieListDlg::kIdSoundSync);
  ASSERT_NE(button, nullptr);
  // The queued step sets the two spin boxes found by object name and accepts, so click returns
  // once the modal dialog closes.
  RunWhenModal([](QWidget* dialog) {
    dialog->findChild<QDoubleSpinBox*>("movie1185")->setValue(0.0011);
    dialog->findChild<QDoubleSpinBox*>("lecture1186")->setValue(0.0009);
    QMetaObject::invokeMethod(dialog, "accept");
  });
  button->click();
  // Accepting the dialog writes both values back into the main window.
  EXPECT_DOUBLE_EQ(main.MovieFrameDropStep(), 0.0011);
  EXPECT_DOUBLE_EQ(main.LectureEngineFactor(), 0.0009);
}
