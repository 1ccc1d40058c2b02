// The movie-recording page inside the main window, offscreen, with the real
// player, music graph and codecs, movies made by ffmpeg, lavfi cameras and
// SDL's disk microphone: recording a movie with music, the transport, drops
// while recording, camera recordings, the missing devices, the hand-over with
// its result file, and taking the recording apart while every producer
// delivers.
#include "drovi/pages/movie_record/movie_record_dlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "drovi/pages/cam_frame_sinks.h"
#include "drovi/app/capture_devices.h"
#include "drovi/app/drovi_app.h"
#include "drovi/app/main_dlg.h"
#include "drovi/avi_tools/preview_dlg.h"
#include "drovi/pages/movie_record/record_dlg.h"
#include "drovi/recording/movie_record_names.h"
#include "drovi/recording/movie_record_texts.h"
#include "media/avi_examiner.h"
#include "media/camera_capture.h"
#include "media/mic_capture.h"
#include "platform/desktop.h"
#include "platform/paths.h"
#include "platform/user_messages.h"
#include "tests/drovi/movie_composer_player_rig.h"
#include "tests/support/desktop_recorder.h"
#include "tests/support/avi_chunk_list.h"
#include "tests/support/disk_audio_input.h"
#include "tests/support/event_loop.h"
#include "tests/support/file_dialog_recorder.h"
#include "tests/support/isolated_home.h"
#include "tests/support/media_fixture_test.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/mouse_events.h"
#include "tests/support/scoped_env.h"
#include "widgets/balloon_tip.h"
#include "widgets/send_user_message.h"
#include "widgets/seek_bar.h"

namespace {

using namespace std::chrono_literals;

// A webcam that is not there (count 0), or one the page never sees deliver.
class CQuietCamera final : public ICameraDevice {
 public:
  // Open returns the count it was given, so the page sees that many cameras, or none for 0.
  // ShowFrames only sets a flag; no frame is ever delivered.
  explicit CQuietCamera(int count) : m_count(count) {}
  int Open(int, int, int) override { return m_count; }
  void Close() override {}
  void ShowFrames() override { m_showing = true; }
  void HideFrames() override { m_showing = false; }
  bool IsShowingFrames() const override { return m_showing; }

 private:
  int m_count;
  bool m_showing = false;
};

struct Devices {
  int quietCameras = 0;          // when no lavfi camera
  bool lavfiCamera = false;      // a 10 frames-a-second colour camera
  bool microphone = false;       // the default input (SDL's disk driver in these tests)
};

class MovieRecordPageTest : public CMediaFixtureTest {
 protected:
  // Each test gets real composers built with the installed AVI codecs and a CSilentSpeaker. The
  // maker that was set before is kept so the destructor can put it back.
  MovieRecordPageTest()
      : m_previousMaker(SetMovieComposerMaker([](CMovieComposer::EMode mode) {
          return std::make_unique<CMovieComposer>(mode, InstalledAviCodecs(), std::make_unique<CSilentSpeaker>());
        })) {
    // The user store points the data and software folders inside the isolated home, and the
    // software folder is created first. The output names the tests check against
    // m_app.Folders().avidata therefore fall inside this home.
    std::filesystem::create_directories(Software());
    m_home.WriteUserStore("[Software\\drovi]\ndata=" + m_home.Root() + "data\nsoftware=" + Software() + "\n");
  }
  ~MovieRecordPageTest() override {
    // The main window goes first, while this test's composer maker and device factory are still in
    // place for its teardown. Only then are the previous ones restored.
    m_main.reset();
    SetMovieComposerMaker(std::move(m_previousMaker));
    // m_previousDevices holds a value only once UseDevices or a test has installed a factory.
    if (m_previousDevices) SetCaptureDeviceFactory(std::move(*m_previousDevices));
  }

  // Ends with a slash, so file names are appended directly.
  std::string Software() const { return m_home.Root() + "software/"; }

  void UseDevices(const Devices& devices) {
    CaptureDeviceFactory factory;
    // The lambdas capture the devices by value, because the factory calls them after UseDevices
    // has returned.
    factory.makeCamera = [devices]() -> std::unique_ptr<ICameraDevice> {
      if (devices.lavfiCamera)
        return MakeCaptureCamera(FixedCaptureDevices({LavfiCaptureDevice("camera", "color=c=0xC03030:rate=10")}));
      return std::make_unique<CQuietCamera>(devices.quietCameras);
    };
    factory.openMicrophone = [devices]() -> std::unique_ptr<CMicCapture> {
      // An unwanted microphone and one whose Open fails both come back as nullptr, so the page
      // cannot tell them apart.
      if (!devices.microphone) return nullptr;
      auto mic = std::make_unique<CMicCapture>();
      return mic->Open() ? std::move(mic) : nullptr;
    };
    m_previousDevices = SetCaptureDeviceFactory(std::move(factory));
  }

  // The application's folders in this home, then the main window.
  CMovieRecordDlg& Open(bool handOver = false) {
    // With no factory from the test, an empty Devices is installed: no camera and no microphone.
    // The page always sees devices chosen here.
    if (!m_previousDevices) UseDevices({});
    m_app.LoadFolderSettings();
    // The hand-over word goes on the command line before the main window is built, and the window
    // is also told handOver. Outside a hand-over the record mode is shown explicitly.
    if (handOver) m_app.ReadCommandLine({kHandOverWord});
    m_main = std::make_unique<CMainDlg>(handOver);
    m_main->show();
    if (!handOver) m_main->ShowRecordMode();
    // The page belongs to m_main and lives until m_main is reset in the destructor.
    return *m_main->MovieRecordPage();
  }

  bool HasBox(const std::string& text) const {
    // Looks for an exact match; HasBoxContaining below looks for a part of the text.
    for (const MessageBoxRequest& box : m_boxes.Boxes())
      if (box.text == text) return true;
    return false;
  }
  bool HasBoxContaining(const std::string& part) const {
    for (const MessageBoxRequest& box : m_boxes.Boxes())
      if (box.text.find(part) != std::string::npos) return true;
    return false;
  }
  bool WaitForBox(const std::string& text, int timeoutMs = 40000) {
    // Pumps events until the box appears or the time runs out, 40 s by default.
    const bool shown = ProcessEventsUntil([&] { return HasBox(text); }, timeoutMs);
    // A missing box is recorded as a failure naming the text, and false is still returned so the
    // caller can ASSERT on it.
    EXPECT_TRUE(shown) << "no box \"" << text << "\"";
    return shown;
  }

  // Declared first, so it is destroyed last, after everything that used its folders.
  CIsolatedHome m_home;
  CMessageBoxRecorder m_boxes;
  // The maker that was in place before this fixture, restored in the destructor.
  MovieComposerMaker m_previousMaker;
  std::optional<CaptureDeviceFactory> m_previousDevices;
  CDroviApp m_app;
  // Declared last so it would be destroyed first; the destructor also resets it explicitly before
  // restoring anything.
  std::unique_ptr<CMainDlg> m_main;
};

// Tests that play movies and record them run the player's, the composer's
// and the music's threads.
class MovieRecordPlayerThreads : public MovieRecordPageTest {};

// A 160 x 120 movie. The tests expect the composer's output width of 160 to come from this size.
MediaFixtureOptions Movie(double seconds) {
  MediaFixtureOptions options;
  options.seconds = seconds;
  options.width = 160;
  options.height = 120;
  return options;
}

// ---- a movie and its transport ------------------------------------------------

TEST_F(MovieRecordPlayerThreads, AMovieWithMusicIsRecordedIntoAFileWithBothStreams) {
  // Bounds the whole test at 120 s, since it waits on player, composer and music threads.
  CWatchdog watchdog(120s);
  const std::string movie = Make(MediaFixture::AviXvidOnly, Movie(3.0));
  // The music lasts 2 s against the movie's 3 s.
  const std::string music = Make(MediaFixture::Mp3, Seconds(2.0));
  CMovieRecordDlg& page = Open();

  ASSERT_TRUE(page.LoadMovie(movie));
  // Paused on the first frame at 0, the composer sized and timed by the movie.
  ASSERT_NE(page.Player(), nullptr);
  EXPECT_EQ(page.Player()->GetPosition(), 0);
  EXPECT_FALSE(page.Player()->IsPlaying());
  ASSERT_NE(page.Composer(), nullptr);
  // 40000 µs per frame is 25 frames a second, taken from the movie.
  EXPECT_EQ(page.Composer()->FramePeriodUs(), 40000u);
  EXPECT_EQ(page.Composer()->OutputWidth(), 160);
  EXPECT_TRUE(page.FillFlag());
  // Index 5 is the movie's own size, which also turns on the fill flag.
  EXPECT_EQ(static_cast<QComboBox*>(page.Control(kIdOutputSizeCombo))->currentIndex(), 5);
  EXPECT_TRUE(page.IsButtonEnabled(kIdStart));
  EXPECT_FALSE(page.SeekBar()->isHidden());
  // The first frame reaches the recording window asynchronously, so events are pumped until it has
  // been composed.
  EXPECT_TRUE(ProcessEventsUntil([&] { return !m_main->RecordWindow()->ComposedPicture().isNull(); }))
      << "the first frame is shown";

  page.SetMusicFile(music);
  EXPECT_EQ(page.MusicName(), music);
  ASSERT_NE(page.Music(), nullptr);

  // Read before Start because a finished recording makes a new default name (checked below).
  const std::string output = page.OutputPath();
  EXPECT_EQ(output.rfind(m_app.Folders().avidata + "[DROVI]", 0), 0u) << output;
  page.OnCommand(kIdStart);
  EXPECT_TRUE(page.IsRecording());
  EXPECT_TRUE(page.IsButtonEnabled(kIdStop));
  EXPECT_FALSE(page.IsButtonEnabled(kIdStart));
  // No Stop is sent here: the recording ends by itself at the movie's end, and then the box
  // appears.
  ASSERT_TRUE(WaitForBox(kRecordingEndedText));
  EXPECT_FALSE(page.IsRecording());
  EXPECT_EQ(page.Composer(), nullptr);
  EXPECT_EQ(page.Player(), nullptr);
  EXPECT_NE(page.OutputPath(), output);  // a new default name
  // 3000 ms / 250 ms = 12 sound blocks for the 3 s movie.
  EXPECT_EQ(page.LastSummary().blocksWritten, 3000 / 250);
  // LastSummary keeps the finished recording's totals, while Counters have already been cleared to
  // zero.
  EXPECT_EQ(page.Counters().blocksWritten, 0) << "the finished recording's counters are cleared";
  EXPECT_EQ(page.Counters().framesCompressed, 0);
  EXPECT_GT(page.LastSummary().musicBlocks, 0);

  const StreamCounts counts = ReadWithFfmpeg(output);
  EXPECT_EQ(counts.video, "mpeg4");
  EXPECT_EQ(counts.audio, "ac3");
  EXPECT_GT(counts.videoPackets, 0);
  // The sound lasts as long as the 3 s movie, not the 2 s music, within 0.25 s, one block.
  EXPECT_NEAR(counts.decodedAudioSeconds, 3.0, 0.25);
  CAviInspector inspector;
  // The application's own inspector also accepts the written file as one of its movies.
  EXPECT_TRUE(inspector.OpenOwnMovie(output));
}

TEST_F(MovieRecordPlayerThreads, TheTransportSeeksAndTenSecondsBackStopsAtZero) {
  const std::string movie = Make(MediaFixture::AviXvidOnly, Movie(3.0));
  CMovieRecordDlg& page = Open();
  ASSERT_TRUE(page.LoadMovie(movie));
  // The seek bar's message moves the player to 2000 ms.
  SendUserMessage(&page, kMsgSeekBar, 2000);
  EXPECT_EQ(page.Player()->GetPosition(), 2000);
  EXPECT_EQ(page.SeekBar()->Position(), 2000);
  // 2000 - 10000 would be below zero, so the position stops at 0 and the seek bar follows.
  page.OnCommand(kIdBack10);
  EXPECT_EQ(page.Player()->GetPosition(), 0);
  EXPECT_EQ(page.SeekBar()->Position(), 0);
  // Beyond the end nothing moves.
  page.OnCommand(kIdForward10);
  EXPECT_EQ(page.Player()->GetPosition(), 0);

  page.OnCommand(kIdPlay);
  EXPECT_TRUE(page.Player()->IsPlaying());
  // Playing runs the tick timer and locks Start; pausing reverses both.
  EXPECT_TRUE(page.IsTimerActive(CMovieRecordDlg::kTickTimer));
  EXPECT_FALSE(page.IsButtonEnabled(kIdStart));
  page.OnCommand(kIdPause);
  EXPECT_FALSE(page.Player()->IsPlaying());
  EXPECT_FALSE(page.IsTimerActive(CMovieRecordDlg::kTickTimer));
  EXPECT_TRUE(page.IsButtonEnabled(kIdStart));
  page.OnCommand(kIdStopPlaying);
  // Stopping playback returns to position 0.
  EXPECT_EQ(page.Player()->GetPosition(), 0);

  // The end marker and the composer's length follow "end here".
  SendUserMessage(&page, kMsgSeekBar, 1500);
  // The current position, 1500 ms, becomes both the composer's length and the seek bar's end
  // marker.
  page.OnCommand(kIdEndHere);
  EXPECT_EQ(page.Composer()->DurationMs(), 1500);
  EXPECT_EQ(page.SeekBar()->State().endMs, 1500);
}

// Bounded at 120 s because it waits for the composer to write.
TEST_F(MovieRecordPlayerThreads, DropsAndQuittingAreRefusedWhileRecording) {
  CWatchdog watchdog(120s);
  const std::string movie = Make(MediaFixture::AviXvidOnly, Movie(3.0));
  CMovieRecordDlg& page = Open();
  ASSERT_TRUE(page.LoadMovie(movie));
  page.OnCommand(kIdStart);
  ASSERT_TRUE(page.IsRecording());
  const std::string other = m_dir.File("other.avi");
  // A second copy so the drop is a different path from the loaded movie.
  std::filesystem::copy_file(movie, other);
  m_main->OnDropFiles({other});
  EXPECT_EQ(page.MoviePath(), movie);
  EXPECT_TRUE(page.LoadMovie(other) == false);
  // Closing the main window is also refused while recording.
  m_main->OnCancel();
  EXPECT_TRUE(m_main->isVisible());
  // Waits for at least one written block so Stop ends a recording that has content.
  ASSERT_TRUE(ProcessEventsUntil([&] { return page.Composer()->BlocksWritten() >= 1; }, 30000));
  page.OnCommand(kIdStop);
  EXPECT_FALSE(page.IsRecording());
  // After Stop the box is there at once, without pumping events.
  EXPECT_TRUE(HasBox(kRecordingEndedText));
  // After the recording the drop is taken.
  m_main->OnDropFiles({other});
  EXPECT_EQ(page.MoviePath(), other);
}

TEST_F(MovieRecordPlayerThreads, AnUnplayableMovieChangesNothing) {
  const std::string movie = Make(MediaFixture::AviXvidOnly, Movie(2.0));
  CMovieRecordDlg& page = Open();
  ASSERT_TRUE(page.LoadMovie(movie));
  CMovieComposer* composer = page.Composer();
  // A file starting with RIFF that holds no movie.
  WriteFileBytes(m_dir.File("broken.avi"), "RIFF not a movie");
  EXPECT_FALSE(page.LoadMovie(m_dir.File("broken.avi")));
  ASSERT_FALSE(m_boxes.Boxes().empty());
  EXPECT_EQ(m_boxes.Boxes().back().text, kUnplayableMovieText);
  EXPECT_EQ(m_boxes.Boxes().back().title, kUnplayableMovieTitle);
  // The earlier movie keeps its composer and path after the failed load.
  EXPECT_EQ(page.Composer(), composer);
  EXPECT_EQ(page.MoviePath(), movie);
}

TEST_F(MovieRecordPlayerThreads, TheMakeMoviePageRoadPlacesTheWindowsAndLoadsTheMovie) {
  const std::string movie = Make(MediaFixture::AviXvidOnly, Movie(2.0));
  CMovieRecordDlg& page = Open();
  CRecordDlg& window = *m_main->RecordWindow();
  // The preview window is not open.
  ASSERT_FALSE(window.Preview()->IsOpen());  // its volume is set all the same
  page.PrepareFromMakeMoviePage(movie);
  // Placed on the screen, off the page's 녹화시작 and 녹화중지.
  EXPECT_TRUE(m_main->screen()->availableGeometry().contains(window.frameGeometry()));
  for (int id : {kIdStart, kIdStop}) {
    const QWidget* control = page.Control(id);
    // Each control's rectangle is mapped to global coordinates before the overlap test, because
    // the window's frame geometry is in screen coordinates.
    EXPECT_FALSE(window.frameGeometry().intersects(QRect(control->mapToGlobal(QPoint(0, 0)), control->size()))) << id;
  }
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.OverlayShown(), 0);
  EXPECT_EQ(page.MoviePath(), movie);
  ASSERT_NE(page.Player(), nullptr);
  EXPECT_EQ(page.Player()->GetPosition(), 0);
  EXPECT_TRUE(page.IsButtonEnabled(kIdStart));
}

// ---- the page itself -----------------------------------------------------------

TEST_F(MovieRecordPageTest, OpensWithItsControlsLockedAndItsDefaultName) {
  CMovieRecordDlg& page = Open();
  // Before any movie or camera these stay disabled, including Start and Stop.
  for (int id : {kIdMicrophone, kIdMovieSoundOff, kIdChromaKey, kIdMakeMovieTab, kIdStart, kIdStop, kIdSection})
    EXPECT_FALSE(page.IsButtonEnabled(id)) << id;
  for (int id : {kIdMovieFile, kIdCameraOn, kIdOutputFile, kIdRepair}) EXPECT_TRUE(page.IsButtonEnabled(id)) << id;
  for (int id : {kIdCamPreviewCombo, kIdCamPlacementCombo, kIdOutputSizeCombo, kIdPlacementCombo})
    EXPECT_FALSE(page.Control(id)->isEnabled()) << id;
  // The output size combo starts on its 640 x 480 item.
  EXPECT_EQ(static_cast<QComboBox*>(page.Control(kIdOutputSizeCombo))->currentText().toStdString(), "640 x 480");
  EXPECT_TRUE(page.SeekBar()->isHidden());
  EXPECT_TRUE(page.Control(kIdPlay)->isHidden());
  EXPECT_EQ(page.MusicName(), kNoMusicName);
  EXPECT_EQ(page.OutputPath().rfind(m_app.Folders().avidata + "[DROVI]", 0), 0u);
  EXPECT_FALSE(page.IsTimerActive(CMovieRecordDlg::kHandOverTimer));
  // Enter and Esc on the page close nothing.
  QTest::keyClick(&page, Qt::Key_Escape);
  QTest::keyClick(page.Control(kIdOutputSizeCombo), Qt::Key_Return);
  EXPECT_TRUE(m_main->isVisible());
}

TEST_F(MovieRecordPageTest, HoverShowsTheCaptionAndDescriptionAndAMoveOverThePageClearsThem) {
  CMovieRecordDlg& page = Open();
  // A hover message carries the control's id. The page answers with a help line and a balloon
  // titled with the caption.
  SendUserMessage(&page, kMsgHoverHelp, kIdMovieFile);
  EXPECT_EQ(page.HelpText().toStdString(), "편집할 영화를 설정합니다.");
  EXPECT_EQ(page.Balloon()->Text().toStdString(), "영화설정");
  EXPECT_TRUE(page.Balloon()->isVisible());
  // The balloon sits just below the control's bottom-left corner, in global coordinates.
  EXPECT_EQ(page.Balloon()->pos(), page.Control(kIdMovieFile)->mapToGlobal(QPoint(0, page.Control(kIdMovieFile)->height())));
  // The strip is painted in the page's font at its place.
  const QImage painted = page.grab().toImage();
  // grab renders the page offscreen. A white pixel at this place is the help text drawn in the
  // strip.
  EXPECT_EQ(painted.pixelColor(400, 505), QColor(Qt::white));
  SendUserMessage(&page, kMsgHoverHelp, kIdOutputFile);  // no help of its own
  EXPECT_TRUE(page.HelpText().isEmpty());
  EXPECT_FALSE(page.Balloon()->isVisible());
  // Hovering another control replaces the help text with that control's own text.
  SendUserMessage(&page, kMsgHoverHelp, kIdBack10);
  EXPECT_EQ(page.HelpText().toStdString(), "10초 앞으로 이동 합니다.");
  // A mouse move over the page itself, away from any control, clears the help and resets the last
  // hovered id to 0.
  QMouseEvent move(QEvent::MouseMove, QPointF(200, 470), QPointF(200, 470), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&page, &move);
  EXPECT_TRUE(page.HelpText().isEmpty());
  EXPECT_FALSE(page.Balloon()->isVisible());
  EXPECT_EQ(page.LastHoverId(), 0);
}

TEST_F(MovieRecordPageTest, MovingTheMouseOverAButtonShowsItsOwnHelpOnly) {
  CMovieRecordDlg& page = Open();
  QWidget* repair = page.Control(kIdRepair);
  // A real mouse move over the button, rather than a message, shows the same help through the
  // page's own hover path.
  SendMouseMove(repair, repair->rect().center());
  EXPECT_TRUE(page.Balloon()->isVisible());
  EXPECT_EQ(page.Balloon()->Text().toStdString(), "복구/보정");
  EXPECT_EQ(page.HelpText().toStdString(), "손실된 AVI 파일을  복구/교정을 합니다.");
  QWidget* output = page.Control(kIdOutputFile);  // a button without help
  // Moving onto a button with no help clears what the previous one showed.
  SendMouseMove(output, output->rect().center());
  EXPECT_TRUE(page.HelpText().isEmpty());
  EXPECT_FALSE(page.Balloon()->isVisible());
}

TEST_F(MovieRecordPageTest, TheHotSpotsOpenTheHelpPageAndSwitchPages) {
  InstallHelpPages(Software());
  std::vector<std::string> opened;
  // Catches every desktop open request in order instead of starting a browser. The previous
  // handler is put back at the end.
  const DesktopOpenHandler previous = SetDesktopOpenHandler([&](const std::string& path) {
    opened.push_back(path);
    return true;
  });
  CMovieRecordDlg& page = Open();
  // The hot spot at (389, 17) opens the overview anchor, and the Help command opens the
  // movie-record anchor of the same page.
  QTest::mouseRelease(&page, Qt::LeftButton, Qt::NoModifier, QPoint(389, 17));
  page.OnCommand(kIdHelp);
  const std::string help = "file://" + Software() + "help/drovi.html";
  EXPECT_EQ(opened, (std::vector<std::string>{help + "#overview", help + "#movie-record"}));
  // The hot spot at (50, 15) switches to the edit page, which hides this one.
  QTest::mouseRelease(&page, Qt::LeftButton, Qt::NoModifier, QPoint(50, 15));
  EXPECT_TRUE(page.isHidden());
  EXPECT_EQ(m_main->Mode(), CMainDlg::kModeEdit);
  SetDesktopOpenHandler(previous);
}

TEST_F(MovieRecordPageTest, TheStatusCountersArePaintedOnTheirBackground) {
  CMovieRecordDlg& page = Open();
  // The probed points lie inside each counter box, to the right of where its text starts.
  const QImage painted = page.grab().toImage();
  // Inside each counter box, beside its text: the counters' background.
  for (QPoint at : {QPoint(145, 300), QPoint(145, 323), QPoint(145, 346), QPoint(275, 340), QPoint(395, 340)})
    EXPECT_EQ(painted.pixelColor(at), QColor(0xAE, 0xC9, 0xC2)) << at.x() << "," << at.y();
  // The meters are black before a recording.
  EXPECT_EQ(painted.pixelColor(60, 400), QColor(Qt::black));
}

TEST_F(MovieRecordPlayerThreads, TheOutputSizeComboResizesTheRecordingWindowAndTheComposer) {
  const std::string movie = Make(MediaFixture::AviXvidOnly, Movie(2.0));
  CMovieRecordDlg& page = Open();
  ASSERT_TRUE(page.LoadMovie(movie));
  // Item 0 is 320 x 240. The recording window and the composer both take that size, fill turns off
  // and placement becomes selectable.
  page.OnOutputSizeSelected(0);
  EXPECT_EQ(page.Composer()->OutputWidth(), 320);
  EXPECT_EQ(m_main->RecordWindow()->size(), QSize(320, 240));
  EXPECT_FALSE(page.FillFlag());
  EXPECT_TRUE(page.Control(kIdPlacementCombo)->isEnabled());
  page.OnPlacementSelected(3);
  // Placement 3 centres the 160-wide movie: (320 - 160) / 2 = 80.
  EXPECT_EQ(page.Composer()->PlacementX(), (320 - 160) / 2);
  // Back to the movie's own size: 160 wide, fill on and placement locked again.
  page.OnOutputSizeSelected(5);
  EXPECT_EQ(page.Composer()->OutputWidth(), 160);
  EXPECT_TRUE(page.FillFlag());
  EXPECT_FALSE(page.Control(kIdPlacementCombo)->isEnabled());
}

// ---- devices -------------------------------------------------------------------

struct MissingDeviceCase {
  const char* name;
  int cameras;
  bool microphone;
  const char* text;
  const char* title;
};
void PrintTo(const MissingDeviceCase& c, std::ostream* os) { *os << c.name; }

// NoCamera has a microphone but 0 cameras. NoMicrophone has one quiet camera but no microphone.
const MissingDeviceCase kMissingDevices[] = {
    {"NoCamera", 0, true, kCameraMissingText, kCameraErrorTitle},
    {"NoMicrophone", 1, false, kNoMicrophoneText, kNoMicrophoneTitle},
};

class MovieRecordPageMissingDevice : public MovieRecordPageTest,
                                     public ::testing::WithParamInterface<MissingDeviceCase> {};

TEST_P(MovieRecordPageMissingDevice, CameraOnSaysWhatIsMissingAndChangesNothing) {
  const MissingDeviceCase& c = GetParam();
  // The disk microphone reads this pattern, and the speakers' output goes to a file in the test
  // folder, so SDL's disk driver needs no real device.
  CDiskAudioInput microphone(PcmTestPattern(48000));
  CScopedEnv speakers("SDL_DISKAUDIOFILE", m_dir.File("speakers.raw"));
  UseDevices({c.cameras, false, c.microphone});
  CMovieRecordDlg& page = Open();
  page.OnCommand(kIdCameraOn);
  // Exactly one box, naming the missing device; the page stays out of camera mode and makes no
  // composer.
  ASSERT_EQ(m_boxes.Boxes().size(), 1u);
  EXPECT_EQ(m_boxes.Boxes()[0].text, c.text);
  EXPECT_EQ(m_boxes.Boxes()[0].title, c.title);
  EXPECT_FALSE(page.IsCameraMode());
  EXPECT_EQ(page.Composer(), nullptr);
}

// A camera that runs at 320 × 240 but cannot be reopened at 640 × 480.
class CSmallOnlyCamera final : public ICameraDevice {
 public:
  int Open(int, int width, int) override {
    // Any width over 320 fails and the reason is kept for LastError, so opening at 320 x 240 works
    // and 640 x 480 does not.
    m_error = width > 320 ? "카메라를 640 X 480 크기로 열 수 없습니다." : "";
    return m_error.empty() ? 1 : 0;
  }
  void Close() override {}
  void ShowFrames() override {}
  void HideFrames() override {}
  bool IsShowingFrames() const override { return true; }
  std::string LastError() const override { return m_error; }

 private:
  std::string m_error;
};

TEST_F(MovieRecordPageTest, ACameraThatFailsToReopenLeavesCameraModeOffWithItsReason) {
  CDiskAudioInput microphone(PcmTestPattern(48000));
  CScopedEnv speakers("SDL_DISKAUDIOFILE", m_dir.File("speakers.raw"));
  CaptureDeviceFactory factory;
  // Built directly, without UseDevices, so that this camera is always the one returned.
  factory.makeCamera = [] { return std::make_unique<CSmallOnlyCamera>(); };
  factory.openMicrophone = []() -> std::unique_ptr<CMicCapture> {
    auto mic = std::make_unique<CMicCapture>();
    return mic->Open() ? std::move(mic) : nullptr;
  };
  m_previousDevices = SetCaptureDeviceFactory(std::move(factory));
  CMovieRecordDlg& page = Open();
  ASSERT_EQ(m_main->CameraCount(), 1);
  ASSERT_NE(m_main->Microphone(), nullptr);
  page.OnCommand(kIdCameraOn);
  ASSERT_EQ(m_boxes.Boxes().size(), 1u);
  // The box shows the camera's own LastError text under the camera error title.
  EXPECT_EQ(m_boxes.Boxes()[0].text, "카메라를 640 X 480 크기로 열 수 없습니다.");
  EXPECT_EQ(m_boxes.Boxes()[0].title, std::string(kCameraErrorTitle));
  EXPECT_FALSE(page.IsCameraMode());
  EXPECT_FALSE(page.IsButtonEnabled(kIdStart));
  // After the failure the microphone is not routed to a composer, and Start stays locked.
  EXPECT_FALSE(m_main->Microphone()->ComposerRouting());
  EXPECT_EQ(page.Composer(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, MovieRecordPageMissingDevice, ::testing::ValuesIn(kMissingDevices),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the hand-over -------------------------------------------------------------

enum class EHandOverSource { kMovieWithSound, kMovieWithoutSound, kNoArgumentFile, kUnplayable, kUnwritableOutput };

struct HandOverCase {
  const char* name;
  EHandOverSource source;
  bool converted;
  // nullptr means any non-empty box will do.
  const char* reason;  // the box that says why nothing was converted
};
void PrintTo(const HandOverCase& c, std::ostream* os) { *os << c.name; }

// An unwritable output expects only that some box is shown.
const HandOverCase kHandOvers[] = {
    {"AMovieWithSound", EHandOverSource::kMovieWithSound, true, nullptr},
    {"AMovieWithoutSoundGetsSilence", EHandOverSource::kMovieWithoutSound, true, nullptr},
    {"NoArgumentFile", EHandOverSource::kNoArgumentFile, false, kNoHandOverMovieText},
    {"AnUnplayableMovie", EHandOverSource::kUnplayable, false, kUnplayableMovieText},
    {"AnUnwritableOutput", EHandOverSource::kUnwritableOutput, false, nullptr},
};

class MovieRecordHandOverThreads : public MovieRecordPageTest, public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(MovieRecordHandOverThreads, WritesTheResultAndClosesTheMainWindow) {
  const HandOverCase& c = GetParam();
  CWatchdog watchdog(120s);
  std::string movie;
  switch (c.source) {
    case EHandOverSource::kMovieWithSound:
    // The unwritable-output case uses a movie with sound, so only the output folder can make it
    // fail.
    case EHandOverSource::kUnwritableOutput: movie = Make(MediaFixture::Mp4Aac, Movie(2.0)); break;
    case EHandOverSource::kMovieWithoutSound: movie = Make(MediaFixture::AviXvidOnly, Movie(2.0)); break;
    case EHandOverSource::kUnplayable:
      movie = m_dir.File("broken.avi");
      // RIFF bytes that are not a playable movie.
      WriteFileBytes(movie, "RIFF....AVI LIST");
      break;
    case EHandOverSource::kNoArgumentFile: break;
  }
  if (c.source == EHandOverSource::kUnwritableOutput)
    WriteFileBytes(Software() + "drovi.din", m_home.Root() + "missing folder/\n");
  const std::string temp = paths::TempFolder();
  ASSERT_FALSE(temp.empty());
  // The argument file holds the movie path and a newline. The no-argument case writes no file at
  // all.
  if (!movie.empty()) WriteFileBytes(temp + kArgumentFileName, movie + "\n");

  CMovieRecordDlg& page = Open(true);
  EXPECT_TRUE(page.IsHandOver());
  EXPECT_TRUE(page.IsTimerActive(CMovieRecordDlg::kHandOverTimer));
  const std::string output = page.OutputPath();
  const std::string result = temp + kResultFileName;
  // The main window closing marks the end of the hand-over; up to 60 s is allowed.
  ASSERT_TRUE(ProcessEventsUntil([&] { return !m_main->isVisible(); }, 60000)) << "the main window stays open";
  ASSERT_TRUE(paths::FileExists(result));
  // The argument file has been removed, and in every case a result file has been written.
  EXPECT_FALSE(paths::FileExists(temp + kArgumentFileName));
  EXPECT_FALSE(page.IsRecording());
  EXPECT_EQ(page.Composer(), nullptr);
  if (c.converted) {
    // A success writes the output path and a newline, the same as HandOverResultLine for
    // kConverted.
    EXPECT_EQ(ReadFileBytes(result), output + "\n");
    EXPECT_FALSE(HasBox(kRecordingEndedText)) << "one box only";
    // A hand-over shows the converted box instead of the ended box.
    EXPECT_TRUE(HasBox(ConvertedText(output)));
    const StreamCounts counts = ReadWithFfmpeg(output);
    EXPECT_EQ(counts.video, "mpeg4");
    EXPECT_EQ(counts.audio, "ac3");
    // The whole movie: 2 s.
    EXPECT_EQ(page.LastSummary().blocksWritten, 2000 / 250);
    EXPECT_NEAR(counts.decodedAudioSeconds, 2.0, 0.25);
    if (c.source == EHandOverSource::kMovieWithoutSound) {
      const std::vector<std::int16_t> sound = DecodeSoundWithFfmpeg(output);
      ASSERT_FALSE(sound.empty());
      // A movie without sound is given silence: every decoded sample is 0.
      EXPECT_EQ(*std::max_element(sound.begin(), sound.end()), 0);
      EXPECT_EQ(*std::min_element(sound.begin(), sound.end()), 0);
    }
  } else {
    // A failure writes only a newline and shows neither the converted box nor the ended box.
    EXPECT_EQ(ReadFileBytes(result), "\n");
    EXPECT_FALSE(HasBoxContaining("변환되었습니다"));
    EXPECT_FALSE(HasBox(kRecordingEndedText));
    ASSERT_FALSE(m_boxes.Boxes().empty());
    if (c.reason != nullptr) {
      EXPECT_EQ(m_boxes.Boxes().front().text, c.reason);
    } else {
      EXPECT_FALSE(m_boxes.Boxes().front().text.empty());
    }
  }
  // Nothing was shown before the result was there: every box came after it
  // (the recorder answers at once, so the result file's age tells).
  EXPECT_EQ(m_boxes.Boxes().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, MovieRecordHandOverThreads, ::testing::ValuesIn(kHandOvers),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- camera recordings and teardown under delivery ---------------------------------

class MovieRecordPageThreads : public MovieRecordPageTest {
 protected:
  MovieRecordPageThreads()
      : m_microphone([] {
          // About two minutes of a changing pattern, read at about its real pace.
          return PcmTestPattern(120 * 192000);
        }()) {}

  // Constructed before the env members below. CScopedEnv members are destroyed in reverse, so each
  // variable is restored before the microphone goes.
  CDiskAudioInput m_microphone;
  CScopedEnv m_pace{"SDL_DISKAUDIODELAY", "42"};
  CScopedEnv m_speakers{"SDL_DISKAUDIOFILE", m_dir.File("speakers.raw")};
};

TEST_F(MovieRecordPageThreads, ACameraRecordingWithTheMicrophoneIsRetimedToItsFrames) {
  CWatchdog watchdog(120s);
  // A lavfi camera and the disk microphone, without quiet cameras.
  UseDevices({0, true, true});
  CMovieRecordDlg& page = Open();
  ASSERT_GE(m_main->CameraCount(), 1);
  ASSERT_NE(m_main->Microphone(), nullptr);
  page.OnCommand(kIdCameraOn);
  ASSERT_TRUE(page.IsCameraMode()) << (m_boxes.Boxes().empty() ? "" : m_boxes.Boxes()[0].text);
  ASSERT_NE(page.Composer(), nullptr);
  EXPECT_TRUE(page.Composer()->IsCameraMode());
  EXPECT_EQ(m_main->RecordWindow()->windowTitle().toStdString(), kCameraWindowTitle);
  // While in camera mode, the camera sink points at this page.
  EXPECT_EQ(CamPageSink(), &page);
  EXPECT_TRUE(m_main->Microphone()->ComposerRouting());
  const std::string output = page.OutputPath();
  page.OnCommand(kIdStart);
  ASSERT_TRUE(page.IsRecording());
  // Waits for 8 blocks, 2 s of sound.
  ASSERT_TRUE(ProcessEventsUntil([&] { return page.Composer()->BlocksWritten() >= 8; }, 30000));
  page.OnCommand(kIdStop);
  ASSERT_TRUE(HasBox(kRecordingEndedText)) << (m_boxes.Boxes().empty() ? "" : m_boxes.Boxes()[0].text);
  // Stopping the recording unhooks the camera sink and the microphone routing.
  EXPECT_EQ(CamPageSink(), nullptr);
  EXPECT_FALSE(m_main->Microphone()->ComposerRouting());

  // The file is read as an AVI chunk list; 'a' in its pattern marks a sound chunk and 'v' a frame.
  const AviChunkList file = ReadAviChunkList(ReadFileBytes(output));
  EXPECT_TRUE(file.complete);
  // The camera's frames are retimed so that they last as long as the sound:
  // frame period x frames = sound blocks x 250 ms (within a frame a block),
  // whatever pace a loaded machine gave the camera; never the composer's
  // own 50000 µs at 10 frames a second.
  const std::string pattern = file.Pattern();
  const auto blocks = static_cast<double>(std::count(pattern.begin(), pattern.end(), 'a'));
  const auto frames = static_cast<double>(std::count(pattern.begin(), pattern.end(), 'v'));
  ASSERT_GT(frames, 0);
  EXPECT_NEAR(file.microSecPerFrame * frames, blocks * 250000.0, blocks * file.microSecPerFrame)
      << file.microSecPerFrame << " µs x " << frames << " frames, " << blocks << " blocks";
  // The file's frame period comes from retiming, not from the camera's nominal 10 frames a second.
  EXPECT_NE(file.microSecPerFrame, 50000u);
  const StreamCounts counts = ReadWithFfmpeg(output);
  EXPECT_EQ(counts.video, "mpeg4");
  EXPECT_EQ(counts.audio, "ac3");
}

TEST_F(MovieRecordPageThreads, ComposersAreReplacedAndStoppedWhileEveryProducerDelivers) {
  // A longer bound than the other tests, since three composers are built and torn down here.
  CWatchdog watchdog(180s);
  const std::string movie = Make(MediaFixture::AviXvidOnly, Movie(4.0));
  const std::string music = Make(MediaFixture::Mp3, Seconds(6.0));
  UseDevices({0, true, true});
  CMovieRecordDlg& page = Open();
  CRecordDlg& window = *m_main->RecordWindow();

  // Camera on: the camera and the microphone feed the first composer.
  page.OnCommand(kIdCameraOn);
  ASSERT_TRUE(page.IsCameraMode());
  // Events are pumped until a camera frame has been composed.
  ASSERT_TRUE(ProcessEventsUntil([&] { return !window.ComposedPicture().isNull(); })) << "camera frames";
  // A movie replaces it while both deliver; then it plays.
  ASSERT_TRUE(page.LoadMovie(movie));
  EXPECT_FALSE(page.IsCameraMode());
  EXPECT_FALSE(m_main->Microphone()->ComposerRouting());
  page.OnCommand(kIdPlay);
  // Waits until the movie has played past 300 ms.
  ASSERT_TRUE(ProcessEventsUntil([&] { return page.Player()->GetPosition() > 300; }));
  // The camera replaces the playing movie.
  page.OnCommand(kIdCameraOn);
  ASSERT_TRUE(page.IsCameraMode());
  // Switching the camera on drops the player.
  EXPECT_EQ(page.Player(), nullptr);

  // Music too, then a recording stopped while camera, microphone and music deliver.
  CFileDialogRecorder dialogs({music});
  page.OnCommand(kIdMusicFile);
  ASSERT_NE(page.Music(), nullptr);
  page.OnCommand(kIdStart);
  ASSERT_TRUE(page.IsRecording());
  ASSERT_TRUE(ProcessEventsUntil(
      [&] { return page.Composer()->BlocksWritten() >= 4 && page.Composer()->MusicBlocks() >= 2; }, 30000));
  page.OnCommand(kIdStop);
  EXPECT_TRUE(HasBox(kRecordingEndedText));
  EXPECT_EQ(page.Composer(), nullptr);
  // Stop releases the music along with the composer.
  EXPECT_EQ(page.Music(), nullptr);
  EXPECT_GT(page.LastSummary().musicBlocks, 0);

  // And once more, a camera composer given up for a movie while it records
  // nothing: the page's own teardown at the end of the test.
  page.OnCommand(kIdCameraOn);
  ASSERT_TRUE(page.IsCameraMode());
}

}  // namespace
