// The preview window over a real playback graph: the first frame paused at
// 0 in the video's size, play, the volume table, keys that must not close
// it, and reopening or destroying it while a movie plays.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <chrono>

#include "drovi/avi_tools/preview_dlg.h"
#include "tests/support/event_loop.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/screenshot_run.h"
#include "tests/support/temp_dir.h"

namespace {

// The same colour the fixture's colour source is given in MakeColourMovie, kept as a QColor so a
// pixel of the shown frame can be compared with it.
const QColor kMovieColour(0x30, 0x60, 0xC0);

// Builds a single-colour movie of the given length (two seconds by default) in the folder; an
// empty path means the fixture could not be made, and every caller checks this with ASSERT_FALSE
// before using it.
std::string MakeColourMovie(const CTempDir& folder, double seconds = 2.0) {
  MediaFixtureOptions options;
  options.seconds = seconds;
  options.videoSource = "color=c=0x3060C0";
  return MakeMediaFixture(folder.Path(), MediaFixture::AviXvidAc3, options);
}

// Lets each channel differ by up to 10, so a frame that went through encoding still matches:
// (0x30,0x60,0xC0) against (0x33,0x5E,0xC5) passes, against (0x30,0x60,0xD0) fails because 0xD0 −
// 0xC0 = 16.
bool Near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) <= 10 && std::abs(a.green() - b.green()) <= 10 &&
         std::abs(a.blue() - b.blue()) <= 10;
}

}  // namespace

// With no movie opened, every query and command answers 0, and SetVolumeLevel and Close must
// simply return.
TEST(PreviewDlg, WithoutAMovieEveryOperationDoesNothing) {
  CPreviewDlg preview;
  EXPECT_EQ(preview.Play(), 0);
  EXPECT_EQ(preview.Pause(), 0);
  EXPECT_EQ(preview.Rewind(), 0);
  EXPECT_EQ(preview.SeekMs(500), 0);
  EXPECT_EQ(preview.SeekRaw(10), 0);
  EXPECT_EQ(preview.GetPlayTime(), 0);
  EXPECT_EQ(preview.GetPositionRaw(), 0);
  EXPECT_EQ(preview.GetVolume(), 0);
  EXPECT_EQ(preview.SetVideoRect(0, 0, 10, 10), 0);
  preview.SetVolumeLevel(10);  // the recording page sets the level of a preview never opened
  preview.Close();
}

// A sound-only file, a text file and a path that does not exist all make Open return 0 and leave
// the preview closed.
TEST(PreviewDlg, FilesWithoutAPictureAreRefused) {
  CTempDir folder;
  WriteFileBytes(folder.File("notes.txt"), "not a movie");
  const std::string sound = MakeMediaFixture(folder.Path(), MediaFixture::WavStereo48k);
  ASSERT_FALSE(sound.empty());
  CPreviewDlg preview;
  EXPECT_EQ(preview.Open(sound), 0);
  EXPECT_EQ(preview.Open(folder.File("notes.txt")), 0);
  EXPECT_EQ(preview.Open(folder.File("missing.avi")), 0);
  EXPECT_FALSE(preview.IsOpen());
}

// The preview must take the video's own 160 × 120 size at its parent's origin, show the first
// frame before Play, and report position 0 until played.
TEST(PreviewDlgThreads, OpensPausedOnTheFirstFrameInTheVideosSize) {
  CTempDir folder;
  const std::string movie = MakeColourMovie(folder);
  ASSERT_FALSE(movie.empty());
  QWidget page;
  page.resize(400, 300);
  CPreviewDlg preview(&page);
  page.show();
  ASSERT_EQ(preview.Open(movie), 1);
  // Checked straight after Open, before any event is processed, so Open itself must have set the
  // geometry.
  EXPECT_EQ(preview.geometry(), QRect(0, 0, 160, 120));
  // The first frame only arrives through the event loop, so events are processed until one is
  // stored; grabbing earlier would show no picture.
  ASSERT_TRUE(ProcessEventsUntil([&] { return !preview.Frame().isNull(); }));
  const QImage shown = preview.grab().toImage();
  // (80, 60) is the centre of the 160 × 120 frame; on failure the colour actually seen is printed
  // by name.
  EXPECT_TRUE(Near(shown.pixelColor(80, 60), kMovieColour)) << shown.pixelColor(80, 60).name().toStdString();
  EXPECT_EQ(preview.GetPlayTime(), 0);
  EXPECT_EQ(preview.GetPositionRaw(), 0);

  ASSERT_EQ(preview.Play(), 1);
  // Plays until GetPlayTime reports at least 200, then pauses; Rewind must move the raw position
  // back before where Pause left it.
  EXPECT_TRUE(ProcessEventsUntil([&] { return preview.GetPlayTime() >= 200; }));
  ASSERT_EQ(preview.Pause(), 1);
  const std::int64_t paused = preview.GetPositionRaw();
  ASSERT_EQ(preview.Rewind(), 1);
  EXPECT_LT(preview.GetPositionRaw(), paused);
}

// Each level maps to a fixed volume read back through GetVolume: levels 0 and 1 both give -10000,
// level 2 gives -5400 and level 20 gives 0.
TEST(PreviewDlgThreads, VolumeLevelsFollowThePlayersTable) {
  CTempDir folder;
  const std::string movie = MakeColourMovie(folder);
  ASSERT_FALSE(movie.empty());
  CPreviewDlg preview;
  ASSERT_EQ(preview.Open(movie), 1);
  const struct {
    int level;
    int volume;
  } cases[] = {{0, -10000}, {1, -10000}, {2, -5400}, {20, 0}};
  for (const auto& c : cases) {
    preview.SetVolumeLevel(c.level);
    EXPECT_EQ(preview.GetVolume(), c.volume) << "level " << c.level;
  }
}

// Return, Enter and Escape are each clicked on the window; afterwards it must still be visible and
// its movie still open.
TEST(PreviewDlgThreads, EnterAndEscapeLeaveItOpen) {
  CTempDir folder;
  const std::string movie = MakeColourMovie(folder);
  ASSERT_FALSE(movie.empty());
  CPreviewDlg preview;
  ASSERT_EQ(preview.Open(movie), 1);
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) QTest::keyClick(&preview, key);
  EXPECT_TRUE(preview.isVisible());
  EXPECT_TRUE(preview.IsOpen());
}

// A ten-second movie is played, reopened mid-play, played again, and then the preview is destroyed
// while playing; the whole run must stay under 8 seconds, shorter than the movie, so neither step
// may wait for playback to end.
TEST(PreviewDlgThreads, ReopeningOrDestroyingWhilePlayingReturnsPromptly) {
  CTempDir folder;
  const std::string movie = MakeColourMovie(folder, 10.0);
  ASSERT_FALSE(movie.empty());
  const auto started = std::chrono::steady_clock::now();
  {
    CPreviewDlg preview;
    ASSERT_EQ(preview.Open(movie), 1);
    ASSERT_EQ(preview.Play(), 1);
    ASSERT_TRUE(ProcessEventsUntil([&] { return preview.GetPlayTime() > 100; }));
    ASSERT_EQ(preview.Open(movie), 1);  // the old movie stops before the new one opens
    // Reopening starts the play time again from 0.
    EXPECT_EQ(preview.GetPlayTime(), 0);
    ASSERT_EQ(preview.Play(), 1);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !preview.Frame().isNull(); }));
  }
  QCoreApplication::processEvents();  // a frame notice queued for the destroyed window is dropped
  // Measured from before the first Open, so it covers both opens, playback, destruction and the
  // dropped notice.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
}

// What a person sees: a movie's first frame in the preview, on a real X
// server.
TEST(PreviewDlgScreenshot, ShowsAMoviesFirstFrame) {
  // The picture file shared by the outer run, which checks it, and the inner run, which saves it.
  const char* shot = "preview_first_frame.png";
  const QPoint at(60, 60);
  // In the ordinary run, the test reruns itself under Xvfb and then only checks the screenshot
  // that run saved; the code after this branch runs only inside that screenshot run.
  if (!RunningForScreenshot()) {
    if (!ScreenshotRunPossible()) GTEST_SKIP() << "needs Xvfb and ffmpeg";
    ASSERT_TRUE(RunThisTestUnderXvfb());
    const QImage screen(QString::fromStdString(ScreenshotPath(shot)));
    ASSERT_FALSE(screen.isNull());
    // (160, 120) from the page's corner at (60, 60) is the middle of the 320 × 240 preview, and it
    // must not be black.
    EXPECT_NE(screen.pixelColor(at + QPoint(160, 120)), QColor(Qt::black));
    return;
  }
  CTempDir folder;
  MediaFixtureOptions options;
  options.width = 320;
  options.height = 240;
  // No videoSource is set here, so the fixture's default picture is used; the only requirement is
  // that its middle is not black.
  const std::string movie = MakeMediaFixture(folder.Path(), MediaFixture::AviXvidAc3, options);
  ASSERT_FALSE(movie.empty());
  QWidget page;
  page.setGeometry(QRect(at, QSize(320, 240)));
  CPreviewDlg preview(&page);
  ASSERT_EQ(preview.Open(movie), 1);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  ASSERT_TRUE(ProcessEventsUntil([&] { return !preview.Frame().isNull(); }));
  // Grabs the screen repeatedly, with a 15000 timeout, because the server may show the frame only
  // after later paints; each try overwrites the same file.
  ASSERT_TRUE(ProcessEventsUntil(
      [&] {
        if (GrabScreen(shot).empty()) return false;
        const QImage screen(QString::fromStdString(ScreenshotPath(shot)));
        return !screen.isNull() && screen.pixelColor(at + QPoint(160, 120)) != QColor(Qt::black);
      },
      15000));
}
