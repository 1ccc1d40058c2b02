// The lecture page beside the whiteboard on a real X server: the real main
// window in whiteboard mode, SDL's disk microphone, music chosen through
// "음악파일", a recording started and stopped with clicks while shapes are
// drawn on the board; the screen is kept as a PNG and the movie is read back
// with ffprobe and ffmpeg and by the own-movie check.
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "drovi/app/capture_devices.h"
#include "drovi/app/drovi_app.h"
#include "drovi/pages/lecture/lecture_page_texts.h"
#include "drovi/pages/lecture/lecture_recorder_dlg.h"
#include "drovi/app/main_dlg.h"
#include "drovi/recording/lecture_recorder.h"
#include "drovi/pages/whiteboard/whiteboard_dlg.h"
#include "media/avi_examiner.h"
#include "media/mic_capture.h"
#include "tests/support/avi_chunk_list.h"
#include "tests/support/disk_audio_input.h"
#include "tests/support/event_loop.h"
#include "tests/support/file_dialog_recorder.h"
#include "tests/support/isolated_home.h"
#include "tests/support/lecture_recorder_fakes.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/process.h"
#include "tests/support/scoped_env.h"
#include "tests/support/screenshot_run.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

// The PNG name used by both runs: the run under Xvfb saves it with GrabScreen, and the outer run
// loads it through ScreenshotPath.
constexpr const char* kShotName = "lecture_page.png";

// "codec_name,width,height,r_frame_rate" or "codec_name,sample_rate,channels".
std::string Probe(const std::string& path, const std::string& stream, const std::string& entries) {
  // Trailing newlines and commas are stripped, so several entries compare as one "a,b,c" string.
  std::string value = RunCommand("ffprobe -v error -select_streams " + stream + " -show_entries stream=" + entries +
                                 " -of csv=p=0 " + ShellQuote(path) + " 2>/dev/null")
                          .output;
  while (!value.empty() && (value.back() == '\n' || value.back() == ',')) value.pop_back();
  return value;
}

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A few dark pixels inside the rectangle the test drew (board coordinates
// 100-300 × 100-250; the frame is the 640 × 480 board).
bool ShowsTheBox(const std::vector<std::uint8_t>& gray) {
  // The picture is one gray byte per pixel, 640 per row; more than 100 pixels darker than 64
  // inside the rectangle count as the box being shown. The buffer must hold at least 251 rows.
  int dark = 0;
  for (int y = 100; y <= 250; ++y)
    for (int x = 100; x <= 300; ++x) dark += gray[static_cast<std::size_t>(y) * 640 + x] < 64;
  return dark > 100;
}

}  // namespace

TEST(LectureScreenshot, ARecordingWithMusicAndShapesBesideTheWhiteboard) {
  // The outer run reruns this test under a 1280 × 800 Xvfb and only checks that the saved screen
  // loads; the recording itself happens in the inner run.
  if (!RunningForScreenshot()) {
    if (!ScreenshotRunPossible()) GTEST_SKIP() << "needs Xvfb and ffmpeg";
    ASSERT_TRUE(RunThisTestUnderXvfb(1280, 800));
    const QImage screen(QString::fromStdString(ScreenshotPath(kShotName)));
    EXPECT_FALSE(screen.isNull());
    return;
  }

  CTestWatchdog watchdog("a five-second lecture on the screen", 180s);
  CIsolatedHome home;
  CTempDir dir;
  CMessageBoxRecorder boxes;
  // 48000 × 40 bytes is forty 250 ms blocks, about ten seconds of pattern, more than the twenty
  // blocks waited for.
  CDiskAudioInput microphone(PcmTestPattern(48000 * 40));
  CScopedEnv pace("SDL_DISKAUDIODELAY", "42");  // the microphone at its real pace
  CScopedEnv speakers("SDL_DISKAUDIOFILE", dir.File("speakers.raw"));
  MediaFixtureOptions musicOptions;
  musicOptions.seconds = 10.0;
  const std::string music = MakeMediaFixture(dir.Path(), MediaFixture::Mp3, musicOptions);
  ASSERT_FALSE(music.empty());
  CaptureDeviceFactory devices;
  // The app gets a real CMicCapture on SDL's disk driver, or null when it cannot open; the
  // previous factory is kept and put back after the window is gone.
  devices.openMicrophone = []() -> std::unique_ptr<CMicCapture> {
    auto mic = std::make_unique<CMicCapture>();
    return mic->Open() ? std::move(mic) : nullptr;
  };
  const CaptureDeviceFactory previous = SetCaptureDeviceFactory(std::move(devices));
  CDroviApp app;
  app.LoadFolderSettings();
  std::string output;
  {
    CMainDlg main;
    main.show();
    main.ShowWhiteboardMode();
    CWhiteboardDlg& board = *main.Whiteboard();
    CLectureRecorderDlg& page = *main.LectureRecorderPage();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board));
    ASSERT_NE(main.Microphone(), nullptr);

    // The dialog recorder answers the file dialog with the music path, so clicking "음악파일" chooses
    // it without a real dialog.
    CFileDialogRecorder dialogs({music});
    QTest::mouseClick(page.Control(kLectureIdMusicFile), Qt::LeftButton);
    ASSERT_EQ(page.MusicPath(), music);
    output = page.OutputPath();
    QTest::mouseClick(page.Control(kLectureIdStart), Qt::LeftButton);
    ASSERT_TRUE(page.IsRecording());

    // A box and a line drawn on the board with the mouse.
    const QPoint top = board.BoardArea().topLeft();
    // Press, eight move events sent straight to the board with the left button held, each an
    // eighth further along, then release at the end point.
    auto drag = [&](std::uint32_t tool, QPoint from, QPoint to) {
      board.ChooseTool(tool);
      QTest::mousePress(&board, Qt::LeftButton, {}, top + from);
      for (int i = 1; i <= 8; ++i) {
        QMouseEvent move(QEvent::MouseMove, top + from + (to - from) * i / 8, board.mapToGlobal(top + from + (to - from) * i / 8),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&board, &move);
      }
      QTest::mouseRelease(&board, Qt::LeftButton, {}, top + to);
    };
    drag(3, QPoint(120, 120), QPoint(280, 230));
    drag(2, QPoint(130, 200), QPoint(270, 130));

    // Five seconds of lecture: twenty microphone blocks.
    ASSERT_TRUE(ProcessEventsUntil([&] { return page.Engine()->Counters().micBlocks >= 20; }, 60000));
    // The screen is grabbed only once the page shows a status text, so the shot has the page
    // mid-recording.
    EXPECT_TRUE(ProcessEventsUntil([&] { return !page.StatusTexts().empty(); }, 5000));
    EXPECT_FALSE(GrabScreen(kShotName).empty());
    QTest::mouseClick(page.Control(kLectureIdStop), Qt::LeftButton);
    EXPECT_FALSE(page.IsRecording());
  }
  SetCaptureDeviceFactory(previous);

  EXPECT_EQ(Probe(output, "v:0", "codec_name,width,height,r_frame_rate"), "mpeg4,640,480,25000/1001");
  EXPECT_EQ(Probe(output, "a:0", "codec_name,sample_rate,channels"), "ac3,48000,2");
  const AviChunkList chunks = ReadAviChunkList(ReadFile(output));
  EXPECT_TRUE(chunks.complete);
  std::size_t sound = 0;
  std::size_t video = 0;
  // Each chunk counts as sound when its id is "01wb" and as video otherwise.
  for (const AviMovieChunk& chunk : chunks.chunks) (chunk.id == "01wb" ? sound : video) += 1;
  // Sound chunks last 0.25 s and video chunks 1001/25000 s; at least four seconds of sound, with
  // the picture length within 0.5 s of it.
  const double soundSeconds = sound * 0.25;
  const double pictureSeconds = video * 1.001 / 25;
  EXPECT_GE(soundSeconds, 4.0);
  EXPECT_NEAR(pictureSeconds, soundSeconds, 0.5);
  const auto pictures = DecodePicturesWithFfmpeg(output, "gray", 640, 480);
  ASSERT_FALSE(pictures.empty());
  // The last decoded picture comes after both drags, so the box must be in it.
  EXPECT_TRUE(ShowsTheBox(pictures.back())) << "the drawn shapes are in the movie";
  CAviInspector inspector;
  EXPECT_TRUE(inspector.OpenOwnMovie(output));
}
