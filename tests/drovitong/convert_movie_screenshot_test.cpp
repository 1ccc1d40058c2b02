// The conversion hand-over end to end on a private X server: DroviTong's
// dialog converts a 6-second MP4 with AAC sound, at a path with a space and
// Korean letters, through the built drovi found in the software folder. The
// answer passes the own-movie check and becomes a movie object on the stage;
// Drovi's one box is answered with xdotool, and Drovi ends with 0. The
// software folder's "drovi" is a small script that runs the built program
// with its arguments and keeps its exit status, which the hand-over's reaper
// would otherwise take.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QRect>
#include <QTimer>

#include <chrono>
#include <thread>

#include "drovitong/dialogs/convert_movie_command.h"
#include "drovitong/document/tong_project.h"
#include "drovitong/drovitong_doc.h"
#include "drovitong/drovitong_view.h"
#include "drovitong/timeline/video_object.h"
#include "platform/paths.h"
#include "platform/product.h"
#include "tests/support/child_state.h"
#include "tests/support/event_loop.h"
#include "tests/support/hand_over_movie.h"
#include "tests/support/isolated_home.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/modal_steps.h"
#include "tests/support/process.h"
#include "tests/support/screenshot_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_windows.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kShotWaiting = "convert_movie_waiting.png";
constexpr const char* kShotAdded = "convert_movie_added.png";
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

// Where the view's stage shows a 320 × 240 document (the view's window at
// the top left of a screen without a window manager).
const QRect kStageCorner(40, 20, 280, 200);

// Pixels of strong colour (the test source's bars) in area.
int ColourfulPixels(const QImage& screen, const QRect& area) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom() && y < screen.height(); ++y)
    for (int x = area.left(); x <= area.right() && x < screen.width(); ++x)
      if (screen.pixelColor(x, y).hsvSaturation() > 120 || screen.pixelColor(x, y).value() > 200) ++count;
  return count;
}

bool Installed(const char* program) {
  return RunCommand("command -v " + std::string(program) + " >/dev/null 2>&1").exitCode == 0;
}

// Looks every 500 ms, keeping the UI thread's events going.
bool PollEvery500Ms(const std::function<bool()>& condition, std::chrono::seconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    ProcessEventsUntil([] { return false; }, 500);
  }
  return condition();
}

void ConvertOnThisDisplay() {
  ASSERT_TRUE(paths::FileExists(ORVANTA_DROVI_PROGRAM)) << ORVANTA_DROVI_PROGRAM << " is not built";
  CIsolatedHome home;
  CTempDir movies;
  std::string movie;
  const CommandResult made = MakeHandOverMovie(movies, "testsrc=size=320x240:rate=25", &movie);
  ASSERT_EQ(made.exitCode, 0) << made.output;

  const std::string software = home.Root() + "software/";
  paths::MakeFolder(software);
  home.WriteUserStore("[Software\\drovi]\ndata=" + home.Root() + "data\nsoftware=" + software + "\n");
  const std::string status = home.Root() + "drovi-status";
  WriteShellScript(software + kDroviProgramName, ShellQuote(ORVANTA_DROVI_PROGRAM) + " \"$@\"\necho $? > " +
                                                     ShellQuote(status + ".part") + "\nmv " +
                                                     ShellQuote(status + ".part") + " " + ShellQuote(status) + "\n");

  int startup = 1;
  CDroviTongDoc doc(startup);
  CDroviTongView view;
  doc.SetView(&view);
  view.SetDocument(&doc);
  doc.SetSettingsAsker([](TongProjectSettings& settings) {
    settings.width = 320;
    settings.height = 240;
    settings.length = 40;
    return true;
  });
  doc.OnNewDocument();
  ASSERT_TRUE(doc.OnNewDocument());
  view.resize(900, 700);
  view.show();

  CMessageBoxRecorder boxes;
  bool grabbed = false;
  RunWhenModal([&grabbed](QWidget* dialog) {
    dialog->findChild<QPushButton*>("button1059")->click();
    QTimer::singleShot(4000, dialog, [&grabbed] { grabbed = !GrabScreen(kShotWaiting).empty(); });
  });
  AddMovieOrOfferConversion(view, movie, InstalledHandOverSetup());
  EXPECT_TRUE(grabbed);
  EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes().front().text;

  // The answer: a movie of the suite in the data folder, added on the stage.
  ASSERT_EQ(doc.Project().ObjectCount(), 1);
  const CTimelineObject& object = *doc.Project().Objects().front();
  EXPECT_EQ(object.Kind(), kTimelineMovie);
  EXPECT_EQ(object.SourcePath().rfind(home.Root() + "data/", 0), 0u) << object.SourcePath();
  EXPECT_TRUE(IsOwnMovieFile(object.SourcePath()));
  EXPECT_GT(static_cast<const CVideoObject&>(object).FrameCount(), 100);
  view.RedrawStage();
  ProcessEventsUntil([] { return false; }, 300);

  // Drovi's one message, the converted movie's, answered with Return; Drovi
  // then ends with 0.
  std::string window;
  ASSERT_TRUE(PollEvery500Ms([&] { return !(window = FindVisibleWindow("^Orvanta 메시지$")).empty(); }, 30s))
      << "no converted message";
  ASSERT_FALSE(GrabScreen(kShotAdded).empty());
  RunCommand("xdotool windowfocus --sync " + window + " key Return");
  ASSERT_TRUE(PollEvery500Ms([&] { return paths::FileExists(status); }, 30s)) << "drovi did not end";
  EXPECT_EQ(ReadFileBytes(status), "0\n");
  EXPECT_FALSE(paths::FileExists(paths::TempFolder() + kArgumentFileName));
  EXPECT_FALSE(paths::FileExists(paths::TempFolder() + kResultFileName));
}

TEST(ConvertMovieScreenshot, TheDialogConvertsAnMp4ThroughTheBuiltDrovi) {
  if (RunningForScreenshot()) {
    ConvertOnThisDisplay();
    return;
  }
  if (!ScreenshotRunPossible() || !Installed("xdotool")) GTEST_SKIP() << "needs Xvfb, ffmpeg and xdotool";
  ASSERT_TRUE(RunThisTestUnderXvfb(kScreenWidth, kScreenHeight));
  const QImage waiting(QString::fromStdString(ScreenshotPath(kShotWaiting)));
  const QImage added(QString::fromStdString(ScreenshotPath(kShotAdded)));
  ASSERT_FALSE(waiting.isNull());
  ASSERT_FALSE(added.isNull());
  // The stage in the view's top left corner is empty while Drovi converts,
  // and shows the converted movie's colour bars once it is added.
  EXPECT_LT(ColourfulPixels(waiting, kStageCorner), kStageCorner.width() * kStageCorner.height() / 10);
  EXPECT_GT(ColourfulPixels(added, kStageCorner), kStageCorner.width() * kStageCorner.height() / 2);
}

}  // namespace
