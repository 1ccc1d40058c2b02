// The must-show of the export: a document with a movie, a picture, a QVO
// and a PBL, exported through the stage view's command 32788 on a real X
// server. While the job runs the screen shows its frames on the stage (the
// picture's colour, the block's colour and the moving movie where each
// lies) and the time display counts the blocks; 32806 stops it after the
// block, the view ends idle with "내보내기 종료", and ffprobe reads the movie
// as XviD with AC-3 sound.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "drovitong/document/tong_project.h"
#include "drovitong/drovitong_view.h"
#include "drovitong/export/export_commands.h"
#include "drovitong/export/export_job.h"
#include "drovitong/stage/stage_widget.h"
#include "drovitong/timeline/audio_object.h"
#include "drovitong/timeline/block_object.h"
#include "drovitong/timeline/picture_object.h"
#include "drovitong/timeline/video_object.h"
#include "media/dib_image.h"
#include "tests/drovitong/tong_test_fixtures.h"
#include "tests/media/avi_examiner_fixtures.h"
#include "tests/support/audio_signal.h"
#include "tests/support/event_loop.h"
#include "tests/support/file_dialog_recorder.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/process.h"
#include "tests/support/screenshot_run.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kStageWidth = 320;
constexpr int kStageHeight = 240;
constexpr int kSeconds = 120;     // the document's length; every object spans it
constexpr int kBlockSize = 80;    // the PBL's square, at (0, 0), a picture a second
constexpr QPoint kMovieAt(160, 120);  // the 160 × 120 movie's place
const QColor kPictureColour(40, 90, 200);
const QColor kBlockColour(220, 30, 30);

// Whether two colours differ by at most tolerance in every channel (the
// picture went through JPEG).
bool Near(QColor a, QColor b, int tolerance) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

std::string Probe(const std::string& path, const std::string& stream, const std::string& entries) {
  return RunCommand("ffprobe -v error -select_streams " + stream + " -show_entries " + entries +
                    " -of default=nw=1 " + ShellQuote(path))
      .output;
}

TEST(ExportViewScreenshotThreads, TheViewShowsTheExportAndStopsIt) {
  if (!RunningForScreenshot()) {
    if (!ScreenshotRunPossible()) GTEST_SKIP() << "needs Xvfb and ffmpeg";
    ASSERT_TRUE(RunThisTestUnderXvfb());
    return;
  }
  CTempDir dir;
  CMessageBoxRecorder boxes;
  // The sources: a whole-stage JPEG, a one-picture PBL, a real own movie
  // and a QVO with a tone.
  CDibImage jpeg(kStageWidth, kStageHeight, 24);
  for (int y = 0; y < kStageHeight; ++y)
    for (int x = 0; x < kStageWidth; ++x) {
      std::uint8_t* p = jpeg.Bits() + static_cast<std::size_t>(y) * jpeg.Stride() + x * 3;
      p[0] = static_cast<std::uint8_t>(kPictureColour.blue());
      p[1] = static_cast<std::uint8_t>(kPictureColour.green());
      p[2] = static_cast<std::uint8_t>(kPictureColour.red());
    }
  ASSERT_EQ(jpeg.SaveFile(dir.File("back.jpg")), 1);
  const std::string bgr{static_cast<char>(kBlockColour.blue()), static_cast<char>(kBlockColour.green()),
                        static_cast<char>(kBlockColour.red())};
  std::string block;
  for (int i = 0; i < kSeconds * kBlockSize * kBlockSize; ++i) block += bgr;
  WriteFileBytes(dir.File("block.pbl"), PblBytes(kSeconds, kBlockSize, kBlockSize, block));
  ASSERT_FALSE(WriteRealMovie(dir.File("movie.avi"), 4 * kSeconds).empty());
  const std::vector<std::uint8_t> tone = SamplesToBytes(MakeStereoTone(4 * 12000, 1000, 1000, 6000));
  WriteFileBytes(dir.File("sound.qvo"), std::string(tone.begin(), tone.end()));

  // The document: two minutes, so the export is still running when the
  // screen is taken (after three seconds); every object from slot 1.
  int startup = 0;
  CDroviTongDoc doc(startup);
  CDroviTongView view;
  std::vector<int> shownTimes;
  view.SetTimeDisplay([&](int quarters) { shownTimes.push_back(quarters); });
  doc.SetView(&view);
  view.SetDocument(&doc);
  InstallExportCommands(view, dir.Path());
  CTongProject& project = doc.Project();
  TongProjectSettings settings;
  settings.length = 4 * kSeconds;
  settings.width = kStageWidth;
  settings.height = kStageHeight;
  project.SetUp(settings);
  auto picture = std::make_unique<CPictureObject>();
  picture->SetSourcePath(dir.File("back.jpg"));
  ASSERT_TRUE(picture->Open(dir.File("back.jpg")));
  ASSERT_NE(project.AddPicture(std::move(picture)), nullptr);
  auto pbl = std::make_unique<CBlockObject>();
  ASSERT_TRUE(pbl->Open(dir.File("block.pbl")));
  ASSERT_NE(project.AddBlock(std::move(pbl), kSeconds, 1), nullptr);
  auto movie = std::make_unique<CVideoObject>();
  ASSERT_TRUE(movie->Open(dir.File("movie.avi")));
  CTimelineObject* placedMovie = project.AddMovie(std::move(movie), 0);
  ASSERT_NE(placedMovie, nullptr);
  project.SetCurrentSlot(1);
  project.MoveObject(placedMovie, kMovieAt.x(), kMovieAt.y());
  auto sound = std::make_unique<CAudioObject>();
  ASSERT_TRUE(sound->Open(dir.File("sound.qvo")));
  ASSERT_NE(project.AddAudio(std::move(sound), 4), nullptr);
  project.SetCurrentSlot(1);

  view.setWindowFlag(Qt::FramelessWindowHint);
  view.setGeometry(0, 0, 560, 400);
  view.DocumentSetUp();
  view.show();
  ASSERT_TRUE(ProcessEventsUntil([&] { return view.isVisible(); }));

  // 32788: the name comes from the save dialog; the job runs and publishes.
  const std::string output = dir.File("export.avi");
  CFileDialogRecorder files({output});
  view.OnCommand(kCmdExport);
  ASSERT_EQ(view.Busy(), EViewBusy::kExporting);
  ASSERT_TRUE(ProcessEventsUntil([&] { return !shownTimes.empty() && shownTimes.back() >= 12; }, 120000))
      << "the time display never counted twelve blocks";
  ASSERT_EQ(view.Busy(), EViewBusy::kExporting);
  // Let the stage paint the latest published frame, then take the screen.
  view.Stage()->repaint();
  const std::string path = GrabScreen("export_view.png");
  ASSERT_FALSE(path.empty());
  const QImage shot(QString::fromStdString(path));
  ASSERT_FALSE(shot.isNull());
  const QPoint origin = view.mapToGlobal(QPoint(30, view.Geometry().StageTop()));
  const auto at = [&](int x, int y) { return QColor(shot.pixel(origin.x() + x, origin.y() + y)); };
  struct Spot {
    const char* what;
    QPoint where;
    QColor colour;
  };
  for (const Spot& spot : {Spot{"the block", {20, 20}, kBlockColour}, Spot{"the block", {70, 70}, kBlockColour},
                           Spot{"the picture", {200, 40}, kPictureColour},
                           Spot{"the picture", {40, 200}, kPictureColour}}) {
    EXPECT_TRUE(Near(at(spot.where.x(), spot.where.y()), spot.colour, 12))
        << spot.what << " at (" << spot.where.x() << ", " << spot.where.y() << ") shows "
        << at(spot.where.x(), spot.where.y()).name().toStdString();
  }
  int movieDiffers = 0;  // the test picture is neither of the two colours
  for (int y = 10; y < 110; y += 10)
    for (int x = 10; x < 150; x += 10) {
      const QColor c = at(kMovieAt.x() + x, kMovieAt.y() + y);
      if (!Near(c, kPictureColour, 12) && !Near(c, kBlockColour, 12)) ++movieDiffers;
    }
  EXPECT_GT(movieDiffers, 50) << "the movie is not on the stage";

  // 32806 ends it after the block: the view is idle, the box says so and
  // the time display went back to the document's time.
  view.OnCommand(kCmdStopExport);
  ASSERT_TRUE(ProcessEventsUntil([&] { return !view.IsBusy() && !boxes.Boxes().empty(); }, 60000));
  EXPECT_EQ(boxes.Boxes().back().text, CExportJob::kFinishedText);
  EXPECT_TRUE(std::is_sorted(shownTimes.begin(), shownTimes.end() - 1));
  EXPECT_EQ(shownTimes.back(), project.CurrentTime());
  const int blocks = shownTimes[shownTimes.size() - 2];
  EXPECT_GE(blocks, 12);
  EXPECT_LT(blocks, 4 * kSeconds) << "the stop ended the export early";
  ASSERT_FALSE(GrabScreen("export_view_stopped.png").empty());

  EXPECT_NE(Probe(output, "v:0", "stream=codec_tag_string").find("XVID"), std::string::npos);
  const std::string audio = Probe(output, "a:0", "stream=codec_name,sample_rate");
  EXPECT_NE(audio.find("codec_name=ac3"), std::string::npos) << audio;
  EXPECT_NE(audio.find("sample_rate=48000"), std::string::npos) << audio;
  const std::string frames = Probe(output, "v:0", "stream=nb_frames");
  int count = 0;
  std::sscanf(frames.c_str(), "nb_frames=%d", &count);
  EXPECT_GT(count, 0);
  EXPECT_LE(count, blocks * 8) << "more frames than the blocks written hold";
}

}  // namespace
