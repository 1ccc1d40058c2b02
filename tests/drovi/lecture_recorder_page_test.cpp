// The lecture recorder page in the real main window (offscreen) with SDL's
// disk microphone, the real music player and movie player, and an engine of
// stand-in codecs writing real files: starting and stopping, the controls,
// the names, music before and during a recording, the sliders, the hover
// help, what "영화로드" sends where, leaving whiteboard mode, a failed start,
// and a movie replaced again and again while recording.
#include "drovi/pages/lecture/lecture_recorder_dlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QTest>
#include <QPushButton>
#include <QTabBar>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drovi/app/capture_devices.h"
#include "drovi/app/drovi_app.h"
#include "drovi/pages/lecture/lecture_hover_help.h"
#include "drovi/pages/lecture/lecture_movie_feed.h"
#include "drovi/pages/lecture/lecture_page_texts.h"
#include "drovi/app/main_dlg.h"
#include "drovi/recording/lecture_recorder.h"
#include "drovi/whiteboard/board_model.h"
#include "drovi/whiteboard/shape_list.h"
#include "drovi/pages/whiteboard/whiteboard_dlg.h"
#include "media/camera_capture.h"
#include "media/mic_capture.h"
#include "platform/user_messages.h"
#include "tests/support/avi_chunk_list.h"
#include "tests/support/desktop_recorder.h"
#include "tests/support/disk_audio_input.h"
#include "tests/support/event_loop.h"
#include "tests/support/file_dialog_recorder.h"
#include "tests/support/isolated_home.h"
#include "tests/support/lecture_recorder_fakes.h"
#include "tests/support/media_fixture_test.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/mouse_events.h"
#include "tests/support/modal_steps.h"
#include "tests/support/process.h"
#include "tests/support/sami_fixtures.h"
#include "tests/support/scoped_env.h"
#include "widgets/balloon_tip.h"
#include "widgets/send_user_message.h"

namespace {

using namespace std::chrono_literals;

// Reads the whole file as raw bytes, so RIFF chunk data and exact text can be compared; a file
// that cannot be opened gives an empty string, because the failed stream yields an empty iterator
// range.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Members are built in declaration order and destroyed in reverse. The isolated home and the box
// recorder outlive everything else, and the app outlives the main window.
class LecturePageTest : public CMediaFixtureTest {
 protected:
  // SDL's disk audio driver writes its output to the file named by SDL_DISKAUDIOFILE, so anything
  // the page plays lands in speakers.raw under the fixture's folder instead of on a device.
  LecturePageTest() : m_speakers("SDL_DISKAUDIOFILE", m_dir.File("speakers.raw")) {}
  ~LecturePageTest() override {
    // The window goes first, so the page, and whatever it opened through the capture factory, are
    // gone before the earlier factory is put back.
    m_main.reset();
    // Only tests that called Open installed a factory; the others leave the global factory as it
    // was.
    if (m_previousDevices) SetCaptureDeviceFactory(std::move(*m_previousDevices));
  }

  // The main window in whiteboard mode; a microphone from SDL's disk driver
  // when asked for. The page's engines use stand-in codecs and real files.
  CLectureRecorderDlg& Open(bool microphone = true) {
    // The disk input is set up before the factory's lambda can run, so CMicCapture::Open finds the
    // pattern to read.
    if (microphone) m_microphone.emplace(PcmTestPattern(48000 * 40));
    CaptureDeviceFactory factory;
    // The lambda copies the flag. Without a microphone, and also when Open fails, it returns
    // nullptr, so the page sees no microphone in both cases.
    factory.openMicrophone = [microphone]() -> std::unique_ptr<CMicCapture> {
      if (!microphone) return nullptr;
      auto mic = std::make_unique<CMicCapture>();
      return mic->Open() ? std::move(mic) : nullptr;
    };
    // The replaced factory is kept for the destructor to restore.
    m_previousDevices = SetCaptureDeviceFactory(std::move(factory));
    // The tests compare output names and dialog folders against m_app.Folders().video, which comes
    // from these settings.
    m_app.LoadFolderSettings();
    m_main = std::make_unique<CMainDlg>();
    m_main->show();
    // The page is looked up only after whiteboard mode is shown, and every test starts from this
    // mode.
    m_main->ShowWhiteboardMode();
    CLectureRecorderDlg& page = *m_main->LectureRecorderPage();
    // Each start builds a fresh CLectureRecorder with LectureStandInCodecs(); the frame rate test
    // clears this factory to get the page's own engine.
    page.SetEngineFactory([] {
      CLectureRecorder::Parts parts;
      parts.codecs = LectureStandInCodecs();
      return std::make_unique<CLectureRecorder>(std::move(parts));
    });
    return page;
  }

  // Exact-text search over every recorded box, used where other boxes may appear alongside the one
  // checked.
  bool HasBox(const std::string& text) const {
    for (const MessageBoxRequest& box : m_boxes.Boxes())
      if (box.text == text) return true;
    return false;
  }

  // Records until the engine has written blocks microphone blocks.
  static bool WaitForBlocks(const CLectureRecorderDlg& page, int blocks) {
    // A null engine means not recording, so the wait keeps polling. It gives up after 30000 ms and
    // returns false, which makes the callers' ASSERT_TRUE stop the test.
    return ProcessEventsUntil(
        [&] { return page.Engine() != nullptr && page.Engine()->Counters().audioChunks >= blocks; }, 30000);
  }

  CIsolatedHome m_home;
  CMessageBoxRecorder m_boxes;
  CScopedEnv m_speakers;
  std::optional<CDiskAudioInput> m_microphone;
  std::optional<CaptureDeviceFactory> m_previousDevices;
  CDroviApp m_app;
  std::unique_ptr<CMainDlg> m_main;
};

// The same fixture under a second name groups the tests that run the engine's threads and wait on
// real time, so a gtest filter can pick or skip them.
class LecturePageThreads : public LecturePageTest {};

// The exact box text after a normal stop; HasBox compares whole strings.
const std::string kStoppedBox = "녹화 종료 되었습니다. Error=0";

}  // namespace

// Open(false) makes the factory return no microphone, so the start fails before any engine exists.
TEST_F(LecturePageTest, StartWithoutAMicrophoneOnlySaysSo) {
  CLectureRecorderDlg& page = Open(false);
  page.OnCommand(kLectureIdStart);
  // Exactly one box: the start shows the microphone message and nothing else.
  ASSERT_EQ(m_boxes.Boxes().size(), 1u);
  EXPECT_EQ(m_boxes.Boxes()[0].text, kLectureNoMicText);
  EXPECT_EQ(m_boxes.Boxes()[0].title, kLectureNoMicTitle);
  EXPECT_FALSE(page.IsRecording());
  EXPECT_EQ(page.Engine(), nullptr);
  EXPECT_TRUE(page.IsControlEnabled(kLectureIdOutputFile));
  EXPECT_FALSE(m_main->Whiteboard()->Model().Recording());
}

TEST_F(LecturePageThreads, ControlsWhileRecordingAndAfterTheStopAndTheNextName) {
  CLectureRecorderDlg& page = Open();
  const std::string folder = m_app.Folders().video;
  const std::string first = page.OutputPath();
  // rfind with position 0 can only match at the start, so this checks a prefix: the video folder
  // followed by "[DLECTURE]".
  EXPECT_EQ(first.rfind(folder + "[DLECTURE]", 0), 0u) << first;

  page.OnCommand(kLectureIdStart);
  ASSERT_TRUE(page.IsRecording());
  ASSERT_NE(page.Engine(), nullptr);
  EXPECT_EQ(page.Engine()->FileName(), first);
  // With no board size chosen, the engine's input is 640 by 480, the same size that index 6 leaves
  // on the board in the board size test.
  EXPECT_EQ(page.Engine()->InputFormat().width, 640);
  EXPECT_EQ(page.Engine()->InputFormat().height, 480);
  EXPECT_TRUE(m_main->Whiteboard()->Model().Recording());
  EXPECT_TRUE(page.IsTimerActive());
  for (int id : {kLectureIdOutputFile, kLectureIdLeave, kLectureIdStart}) EXPECT_FALSE(page.IsControlEnabled(id)) << id;
  for (int id : {kLectureIdCameraSizeCombo, kLectureIdCameraPlaceCombo, kLectureIdBoardSizeCombo})
    EXPECT_FALSE(page.IsControlEnabled(id)) << id;
  EXPECT_TRUE(page.IsControlEnabled(kLectureIdStop));
  // A click on "종료" does nothing while recording.
  page.OnCommand(kLectureIdLeave);
  EXPECT_TRUE(page.isVisible());

  // Two written blocks show that the engine's threads are running before the stop.
  ASSERT_TRUE(WaitForBlocks(page, 2));
  // Timer 50 publishes the engine's counters and meters.
  EXPECT_TRUE(ProcessEventsUntil([&] { return !page.StatusTexts().empty(); }, 5000));

  // The stop is synchronous: when OnCommand returns, the box has been shown, the engine is
  // released and the timer has stopped.
  page.OnCommand(kLectureIdStop);
  EXPECT_TRUE(HasBox(kStoppedBox));
  EXPECT_FALSE(page.IsRecording());
  EXPECT_EQ(page.Engine(), nullptr);
  EXPECT_FALSE(page.IsTimerActive());
  EXPECT_FALSE(m_main->Whiteboard()->Model().Recording());
  for (int id : {kLectureIdOutputFile, kLectureIdLeave, kLectureIdStart, kLectureIdBoardSizeCombo})
    EXPECT_TRUE(page.IsControlEnabled(id)) << id;
  EXPECT_FALSE(page.IsControlEnabled(kLectureIdStop));
  // A new name in the video folder that takes no file's place.
  EXPECT_NE(page.OutputPath(), first);
  EXPECT_EQ(page.OutputPath().rfind(folder + "[DLECTURE]", 0), 0u) << page.OutputPath();
  // The first file was finished well enough for ReadAviChunkList to report it complete.
  EXPECT_TRUE(ReadAviChunkList(ReadFile(first)).complete);
}

// A file at the default path makes the engine write beside it under a numbered name and leave the
// file as it was.
TEST_F(LecturePageThreads, ADefaultNameAlreadyTakenGetsANumber) {
  CLectureRecorderDlg& page = Open();
  const std::string taken = page.OutputPath();
  // The video folder may not exist yet in the isolated home.
  std::filesystem::create_directories(std::filesystem::path(taken).parent_path());
  std::ofstream(taken) << "an earlier lecture";
  page.OnCommand(kLectureIdStart);
  ASSERT_NE(page.Engine(), nullptr);
  // Removes the four characters of ".avi" and adds " (2).avi"; for example "x.avi" becomes "x
  // (2).avi".
  const std::string expected = taken.substr(0, taken.size() - 4) + " (2).avi";
  EXPECT_EQ(page.Engine()->FileName(), expected);
  page.OnCommand(kLectureIdStop);
  EXPECT_EQ(ReadFile(taken), "an earlier lecture");
  EXPECT_TRUE(ReadAviChunkList(ReadFile(expected)).complete);
}

TEST_F(LecturePageTest, TheSaveDialogAsksForAnAviInTheVideoFolderAndItsChoiceIsRecordedInto) {
  CLectureRecorderDlg& page = Open();
  const std::string chosen = m_dir.File("chosen.avi");
  // The dialog recorder answers the next file dialog with the given path and keeps each request it
  // saw.
  CFileDialogRecorder dialogs({chosen});
  page.OnCommand(kLectureIdOutputFile);
  const std::vector<FileDialogRequest> requests = dialogs.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const FileDialogRequest& request = requests[0];
  EXPECT_TRUE(request.save);
  EXPECT_TRUE(request.confirmOverwrite);
  EXPECT_EQ(request.filter, kLectureOutputFilter);
  EXPECT_EQ(request.fileName, "AVI 파일");
  EXPECT_EQ(request.folder, m_app.Folders().video);
  EXPECT_EQ(page.OutputPath(), chosen);
}

TEST_F(LecturePageTest, AFailedStartLeavesThePageAsItWas) {
  CLectureRecorderDlg& page = Open();
  // A path inside a folder that does not exist makes the engine fail to open its output.
  CFileDialogRecorder dialogs({m_dir.File("no such folder/lecture.avi")});
  page.OnCommand(kLectureIdOutputFile);
  page.OnCommand(kLectureIdStart);
  EXPECT_FALSE(page.IsRecording());
  EXPECT_EQ(page.Engine(), nullptr);
  EXPECT_FALSE(m_main->Whiteboard()->Model().Recording());
  EXPECT_FALSE(page.IsTimerActive());
  for (int id : {kLectureIdOutputFile, kLectureIdLeave, kLectureIdStart, kLectureIdBoardSizeCombo})
    EXPECT_TRUE(page.IsControlEnabled(id)) << id;
  // Exactly one box, and its text comes from the engine's failure rather than from a fixed page
  // text.
  ASSERT_EQ(m_boxes.Boxes().size(), 1u) << "the engine says why";
  EXPECT_FALSE(m_boxes.Boxes()[0].text.empty());
}

TEST_F(LecturePageThreads, MusicChosenBeforeOrDuringTheRecordingIsRecorded) {
  // The first pass sets the music before the start and the second while recording; both must reach
  // the engine.
  for (bool during : {false, true}) {
    SCOPED_TRACE(during ? "during" : "before");
    const std::string music = Make(MediaFixture::Mp3, Seconds(4.0));
    // The second pass reuses the window from the first. A second Open would install another
    // factory and store the first pass's factory as the one to restore.
    CLectureRecorderDlg& page = m_main ? *m_main->LectureRecorderPage() : Open();
    if (!during) page.SetMusicFile(music);
    page.OnCommand(kLectureIdStart);
    ASSERT_NE(page.Engine(), nullptr);
    if (during) {
      // Waiting for one block makes sure the music is set on an engine that is already running.
      ASSERT_TRUE(WaitForBlocks(page, 1));
      page.SetMusicFile(music);
    }
    EXPECT_EQ(page.MusicPath(), music);
    EXPECT_TRUE(ProcessEventsUntil([&] { return page.Engine()->Counters().musicBlocks > 0; }, 20000))
        << "no music reached the engine";
    page.OnCommand(kLectureIdStop);
    // A stop clears the music, and the page then shows kLectureNoMusicName.
    EXPECT_FALSE(page.MusicSet());
    EXPECT_EQ(page.MusicPath(), kLectureNoMusicName);
  }
}

TEST_F(LecturePageThreads, MutedMusicStopsAndPlaysOnWhenPressedAgain) {
  const std::string music = Make(MediaFixture::Mp3, Seconds(6.0));
  CLectureRecorderDlg& page = Open();
  page.SetMusicFile(music);
  page.OnCommand(kLectureIdStart);
  ASSERT_NE(page.Engine(), nullptr);
  ASSERT_TRUE(ProcessEventsUntil([&] { return page.Engine()->Counters().musicBlocks > 0; }, 20000));
  // The mute command toggles: the first press takes the music off the engine, the second puts it
  // back.
  page.OnCommand(kLectureIdMuteMusic);
  EXPECT_FALSE(page.Engine()->HasMusic());
  page.OnCommand(kLectureIdMuteMusic);
  EXPECT_TRUE(page.Engine()->HasMusic());
  // The count after unmuting is the baseline, so only blocks written after the second press count.
  const int before = page.Engine()->Counters().musicBlocks;
  EXPECT_TRUE(ProcessEventsUntil([&] { return page.Engine()->Counters().musicBlocks > before; }, 20000))
      << "the music plays on";
  page.OnCommand(kLectureIdStop);
}

TEST_F(LecturePageThreads, TheMicrophoneSliderReachesTheRunningEngine) {
  CLectureRecorderDlg& page = Open();
  const std::string output = page.OutputPath();
  page.OnCommand(kLectureIdStart);
  ASSERT_TRUE(WaitForBlocks(page, 2));
  // A slider press at value 0 sets the microphone level to 0 on the running engine.
  SendUserMessage(&page, kMsgSliderPressed, kLectureIdMicLevel, 0);
  EXPECT_EQ(page.Level(kLectureIdMicLevel), 0);
  // Blocks written so far were levelled before the slider moved; the next four are written at
  // level 0.
  const int written = page.Engine()->Counters().audioChunks;
  ASSERT_TRUE(WaitForBlocks(page, written + 4));
  page.OnCommand(kLectureIdStop);

  // In AVI, a chunk id "01wb" holds wave data of stream 1, here the sound track.
  std::vector<std::string> sound;
  for (const AviMovieChunk& chunk : ReadAviChunkList(ReadFile(output)).chunks)
    if (chunk.id == "01wb") sound.push_back(chunk.data);
  ASSERT_GE(sound.size(), 4u);
  auto silent = [](const std::string& pcm) { return std::all_of(pcm.begin(), pcm.end(), [](char b) { return b == 0; }); };
  // The blocks written before the slider moved were levelled at full level;
  // under load the device may still hand over a silent first block.
  const std::size_t before = std::min(sound.size(), static_cast<std::size_t>(written));
  EXPECT_FALSE(std::all_of(sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>(before), silent))
      << "a block before the slider moved at full level";
  EXPECT_TRUE(silent(sound.back())) << "the last block at level 0";
}

TEST_F(LecturePageTest, BoardSizesAndSizeSixWithoutAMovieChangesNothing) {
  CLectureRecorderDlg& page = Open();
  CBoardModel& model = m_main->Whiteboard()->Model();
  // Index 6 with no movie loaded keeps the current size, here still the 640 by 480 it starts with.
  page.OnComboSelected(kLectureIdBoardSizeCombo, 6);
  EXPECT_EQ(model.BoardSize(), QSize(640, 480));
  page.OnComboSelected(kLectureIdBoardSizeCombo, 0);
  EXPECT_EQ(model.BoardSize(), QSize(320, 240));
  // After index 0 gives 320 by 240, index 6 again leaves that size alone.
  page.OnComboSelected(kLectureIdBoardSizeCombo, 6);
  EXPECT_EQ(model.BoardSize(), QSize(320, 240));
}

TEST_F(LecturePageTest, MovingOverAButtonShowsItsHelpAndOverStopHidesIt) {
  CLectureRecorderDlg& page = Open(false);
  struct Case {
    int id;
    const char* caption;
    const char* description;
  };
  const Case cases[] = {{kLectureIdStart, "녹화시작", "녹화를 시작 합니다."},
                        {kLectureIdOptions, "Option", "녹화 정보 옵션을 설정 합니다."},
                        {kLectureIdMusicFile, "음악파일", "같이 녹화할 음악파일을 설정합니다."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    QWidget* button = page.Control(c.id);
    ASSERT_NE(button, nullptr);
    // A move to the button's centre is enough to show the balloon; no click is sent.
    SendMouseMove(button, button->rect().center());
    EXPECT_TRUE(page.Balloon()->isVisible());
    EXPECT_EQ(page.Balloon()->Text().toStdString(), c.caption);
    EXPECT_EQ(page.HelpText().toStdString(), c.description);
    // Stop carries no help: moving onto it takes the tip away.
    QWidget* stop = page.Control(kLectureIdStop);
    ASSERT_NE(stop, nullptr);
    // Moving onto Stop in each round shows that the tip hides, so the next case starts with it
    // hidden.
    SendMouseMove(stop, stop->rect().center());
    EXPECT_FALSE(page.Balloon()->isVisible());
    EXPECT_TRUE(page.HelpText().isEmpty());
  }
}

TEST_F(LecturePageTest, LoadMovieSendsBoardFilesToTheBoardAndTheRestToThePlayer) {
  struct Case {
    const char* name;
    bool movie;
  };
  // Extensions are matched without regard to case ("a.JPG"). Picture and document types go to the
  // board and bring no movie box; every other type reaches the movie player, which fails on these
  // files.
  const Case cases[] = {
      {"a.gif", false}, {"a.JPG", false}, {"a.bmp", false}, {"a.doc", false}, {"a.docx", false},
      {"a.xls", false}, {"a.xlsx", false}, {"a.ppt", false}, {"a.pptx", false}, {"a.hwp", false},
      {"a.qmr", false}, {"a.avi", true},  {"a.wmv", true},  {"a.mp3", true},  {"a.txt", true},
  };
  CLectureRecorderDlg& page = Open(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = m_dir.File(c.name);
    // The contents are not the format the extension names, so no case can load as a movie.
    std::ofstream(path) << "not what the name says";
    // A recorder made per case, so only boxes from this case's load are counted.
    CMessageBoxRecorder boxes;
    CFileDialogRecorder dialogs({path});
    page.OnCommand(kLectureIdLoadMovie);
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].filter, kLectureMovieFilter);
    bool movieBox = false;
    for (const MessageBoxRequest& box : boxes.Boxes())
      movieBox |= box.text == kLectureMovieLoadText && box.title == kLectureMovieLoadTitle;
    EXPECT_EQ(movieBox, c.movie);
    // In every case nothing is loaded as a movie, and the load button stays usable.
    EXPECT_FALSE(page.Movie().IsLoaded());
    EXPECT_TRUE(page.IsControlEnabled(kLectureIdLoadMovie));
  }
}

// A picture chosen with "영화로드" goes on the page shown, which stays shown,
// as a picture dropped on the main window does.
TEST_F(LecturePageTest, LoadMovieWithAPictureKeepsTheCurrentPageShown) {
  CLectureRecorderDlg& page = Open(false);
  CWhiteboardDlg& board = *m_main->Whiteboard();
  board.AddPage();
  board.AddPage();
  // Three pages, so that both 0 and 1 are shown pages other than the last.
  ASSERT_EQ(board.PageCount(), 3);
  const std::string picture = m_dir.File("p.jpg");
  QImage red(40, 30, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(QString::fromStdString(picture)));
  for (int shown : {0, 1}) {
    SCOPED_TRACE(shown);
    board.SelectPage(shown);
    // The shape count before loading shows that exactly one picture was added to the page shown.
    const size_t before = board.Model().CurrentPage().Count();
    CFileDialogRecorder dialogs({picture});
    page.OnCommand(kLectureIdLoadMovie);
    EXPECT_EQ(board.Model().CurrentPageIndex(), shown);
    EXPECT_EQ(board.Model().CurrentPage().Count(), before + 1);
    EXPECT_EQ(board.PageCount(), 3);
  }
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

// F1 opens the lecture section of the help; every other key reaches the
// control it is typed into; without the help page a Korean box says so.
TEST_F(LecturePageTest, F1OpensTheLectureHelpAndOtherKeysReachTheirControls) {
  // The user store points the software folder at a folder under the isolated home, where the help
  // pages are installed.
  const std::string software = m_home.Root() + "software/";
  m_home.WriteUserStore("[Software\\drovi]\nsoftware=" + software + "\n");
  InstallHelpPages(software);
  CDesktopRecorder desktop;
  CLectureRecorderDlg& page = Open(false);
  auto* place = static_cast<QComboBox*>(page.Control(kLectureIdCameraPlaceCombo));
  const int before = place->currentIndex();
  place->setFocus();
  // The down arrow moves the focused combo by one, so ordinary keys reach the control they are
  // typed into.
  QTest::keyClick(place, Qt::Key_Down);
  EXPECT_EQ(place->currentIndex(), before + 1);
  // A plain letter sent to the page opens no help.
  QTest::keyClick(&page, Qt::Key_A);
  EXPECT_TRUE(desktop.Opened().empty());

  // F1 typed into a child control still opens the lecture anchor of the help page through the
  // desktop.
  QTest::keyClick(place, Qt::Key_F1);
  EXPECT_EQ(desktop.Opened(), std::vector<std::string>{"file://" + software + "help/drovi.html#lecture"});
  EXPECT_TRUE(m_boxes.Boxes().empty());

  // With the help folder gone, F1 opens nothing new and shows one box naming the missing file.
  std::filesystem::remove_all(software + "help");
  QTest::keyClick(&page, Qt::Key_F1);
  EXPECT_EQ(desktop.Opened().size(), 1u);
  ASSERT_EQ(m_boxes.Boxes().size(), 1u);
  EXPECT_EQ(m_boxes.Boxes()[0].text, "도움말 파일이 없습니다:\n" + software + "help/drovi.html");
}

// Without a camera "캠사용" says why, as the movie page does, and changes nothing.
TEST_F(LecturePageTest, CameraOnWithoutACameraSaysWhy) {
  CLectureRecorderDlg& page = Open(false);
  // With no camera attached, the command must take the missing-camera path.
  ASSERT_EQ(m_main->CameraCount(), 0);
  page.OnCommand(kLectureIdCameraOn);
  ASSERT_EQ(m_boxes.Boxes().size(), 1u);
  EXPECT_EQ(m_boxes.Boxes()[0].text, kCameraMissingText);
  EXPECT_EQ(m_boxes.Boxes()[0].title, std::string("카메라연결"));
  EXPECT_FALSE(page.CameraOn());
  EXPECT_FALSE(m_main->Whiteboard()->CameraShown());
}

TEST_F(LecturePageTest, LeavingWhiteboardModeGivesTheTabBarBack) {
  struct Case {
    const char* name;
    int id;
    int mode;
  };
  const Case cases[] = {{"종료", kLectureIdLeave, CMainDlg::kModeRecord},
                        {"영화편집하기", kLectureIdEditTab, CMainDlg::kModeEdit}};
  CLectureRecorderDlg& page = Open(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case re-enters whiteboard mode, which disables the tab bar, so each leave command is
    // checked from the same state.
    m_main->ShowWhiteboardMode();
    ASSERT_FALSE(m_main->TabBar()->isEnabled());
    page.OnCommand(c.id);
    EXPECT_TRUE(m_main->TabBar()->isEnabled());
    EXPECT_EQ(m_main->Mode(), c.mode);
    EXPECT_FALSE(page.isVisible());
    EXPECT_FALSE(m_main->Whiteboard()->isVisible());
  }
}

TEST_F(LecturePageThreads, AMovieLoadedStoppedAndLoadedAgainWhileRecordingLeavesAnIndexedFile) {
  // Ten loads of a movie while recording can take long, and the watchdog ends the test after 240
  // seconds.
  CTestWatchdog watchdog("ten movies during a lecture", 240s);
  MediaFixtureOptions options;
  options.seconds = 3.0;
  const std::string movie = Make(MediaFixture::AviXvidAc3, options);
  // A .smi file with the movie's base name next to the movie gives it subtitles, which the board
  // must share.
  std::ofstream(movie.substr(0, movie.size() - 4) + ".smi") << TwoClassSamiText();
  CLectureRecorderDlg& page = Open();
  CWhiteboardDlg& board = *m_main->Whiteboard();
  const std::string output = page.OutputPath();
  page.OnCommand(kLectureIdStart);
  ASSERT_TRUE(page.IsRecording());
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    // On odd rounds the previous movie is still loaded, so LoadMovie replaces a movie that is
    // playing.
    page.LoadMovie(movie);
    ASSERT_TRUE(page.Movie().IsLoaded());
    EXPECT_NE(page.Movie().Subtitles(), nullptr);
    // The board holds the same subtitle object as the movie, compared by pointer.
    EXPECT_EQ(board.Model().Subtitles(), page.Movie().Subtitles());
    EXPECT_TRUE(ProcessEventsUntil([&] { return board.Model().HasMovieFrame(); }, 20000)) << "a frame on the board";
    // Only even rounds stop the movie. Round 9 is odd, so the last movie stays loaded.
    if (round % 2 == 0) {
      page.OnCommand(kLectureIdStopMovie);
      EXPECT_FALSE(page.Movie().IsLoaded());
      EXPECT_FALSE(board.Model().HasMovieFrame());
      EXPECT_EQ(board.Model().Subtitles(), nullptr);
    }
  }
  EXPECT_FALSE(page.MoviePositionText().isEmpty());
  // The last movie stays loaded: its sound reaches the engine.
  EXPECT_TRUE(ProcessEventsUntil([&] { return page.Engine()->Counters().movieSoundBlocks > 0; }, 20000));
  page.OnCommand(kLectureIdStop);
  // The recording's stop also unloads the movie and takes the subtitles off the board.
  EXPECT_FALSE(page.Movie().IsLoaded());
  EXPECT_EQ(board.Model().Subtitles(), nullptr);
  EXPECT_TRUE(ReadAviChunkList(ReadFile(output)).complete);
}

TEST_F(LecturePageTest, AMovieThatCannotBePlayedSaysSoAndLoadsNothing) {
  CLectureRecorderDlg& page = Open(false);
  const std::string path = m_dir.File("broken.avi");
  // The file starts with the RIFF tag but cannot be played, so the load fails with the movie box
  // and stop-movie stays disabled.
  std::ofstream(path) << "RIFF but not really";
  page.LoadMovie(path);
  ASSERT_EQ(m_boxes.Boxes().size(), 1u);
  EXPECT_EQ(m_boxes.Boxes()[0].text, kLectureMovieLoadText);
  EXPECT_EQ(m_boxes.Boxes()[0].title, kLectureMovieLoadTitle);
  EXPECT_FALSE(page.Movie().IsLoaded());
  EXPECT_FALSE(page.IsControlEnabled(kLectureIdStopMovie));
}

TEST_F(LecturePageThreads, EachFrameRateChosenThroughTheOptionsGivesItsRate) {
  struct Case {
    int mode;
    const char* rate;  // as ffprobe reads it
  };
  // Each mode's expected rate as ffprobe prints r_frame_rate, a fraction over 1001.
  const Case cases[] = {{1, "30000/1001"}, {2, "20000/1001"}, {3, "12000/1001"}, {4, "8000/1001"}, {5, "4000/1001"}};
  CLectureRecorderDlg& page = Open();
  page.SetEngineFactory({});  // the real XviD and AC-3
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // The options dialog is modal, so the action is registered before the command that opens it.
    // It picks the mode's index in the combo and confirms.
    RunWhenModal([&](QWidget* modal) {
      modal->findChild<QComboBox*>(QStringLiteral("combo1157"))->setCurrentIndex(c.mode);
      modal->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    });
    page.OnCommand(kLectureIdOptions);
    EXPECT_EQ(page.FrameRateMode(), c.mode);
    const std::string output = page.OutputPath();
    page.OnCommand(kLectureIdStart);
    // Each mode records into its own default name, which a stop replaces with a new one.
    ASSERT_TRUE(WaitForBlocks(page, 8));  // two seconds
    page.OnCommand(kLectureIdStop);
    // ffprobe prints only the first video stream's r_frame_rate as a bare CSV value; its error
    // output is discarded.
    const std::string rate = RunCommand("ffprobe -v error -select_streams v:0 -show_entries stream=r_frame_rate "
                                        "-of csv=p=0 " + ShellQuote(output) + " 2>/dev/null")
                                 .output;
    // Trailing CR and LF are cut off; empty output gives npos plus one, which wraps to 0, so an
    // empty string is compared and the check fails.
    EXPECT_EQ(rate.substr(0, rate.find_last_not_of("\r\n") + 1), c.rate);
  }
}
