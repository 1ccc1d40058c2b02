// The effect panel's must-show: a JPEG and an own movie on the stage; the
// movie, chosen on the timeline, gets "페이드 인" and, two seconds in,
// "SRCAND" through the panel's buttons. On a real X server the screen shows
// the stage, the effect panel with the movie's three entries and its two
// running effect windows above the transport, and the timeline. Exported
// through the view's command, the movie's first second, read by ffmpeg's
// signalstats, gets brighter frame by frame.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "drovitong/document/tong_project.h"
#include "drovitong/drovitong_view.h"
#include "drovitong/export/export_commands.h"
#include "drovitong/panels/effect_panel.h"
#include "drovitong/panels/time_ruler.h"
#include "drovitong/panels/timeline_panel.h"
#include "drovitong/panels/timeline_panel_math.h"
#include "drovitong/panels/view_panels.h"
#include "drovitong/stage/effect_preview_window.h"
#include "drovitong/timeline/picture_object.h"
#include "drovitong/timeline/video_object.h"
#include "media/dib_image.h"
#include "platform/fonts.h"
#include "platform/work_folders.h"
#include "tests/drovitong/small_project.h"
#include "tests/media/avi_examiner_fixtures.h"
#include "tests/support/event_loop.h"
#include "tests/support/file_dialog_recorder.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/process.h"
#include "tests/support/screenshot_run.h"
#include "tests/support/temp_dir.h"
#include "widgets/skin_bitmaps.h"

namespace {

constexpr int kStageWidth = 480;
constexpr int kStageHeight = 360;
const QColor kViewBackground(0xCE, 0xDE, 0xDA);

// The effect panel sits right of the stage from (stage width + 50, 5): its
// action list fills the top of that place, which then is no longer the
// view's background; the timeline's ground shows under the stage area.
bool ShowsBothPanels(const QImage& screen, std::string* why) {
  const QColor list = screen.pixelColor(kStageWidth + 50 + 150, 5 + 60);
  const QColor timeline = screen.pixelColor(700, 700);
  if (list == kViewBackground) *why = "no effect panel right of the stage";
  else if (timeline != QColor(0x2E, 0x4B, 0x4B)) *why = "no timeline ground: " + timeline.name().toStdString();
  else return true;
  return false;
}

constexpr QPoint kMovieAt(160, 120);
constexpr int kMovieWidth = 160;  // WriteRealMovie's size
constexpr int kMovieHeight = 120;

// The document of the must-show, built through the panels as a user would:
// the JPEG over the whole stage from slot 1, the six-second movie over it
// at kMovieAt, chosen on the timeline, given "페이드 인" and, at 2 s,
// "SRCAND". The view is shown on whatever platform the test runs.
class CFadedMovieScene {
 public:
  // Call with ASSERT_NO_FATAL_FAILURE.
  void Build() {
    CDibImage jpeg(kStageWidth, kStageHeight, 24);
    for (int y = 0; y < kStageHeight; ++y)
      for (int x = 0; x < kStageWidth; ++x) {
        std::uint8_t* p = jpeg.Bits() + static_cast<std::size_t>(y) * jpeg.Stride() + x * 3;
        p[0] = static_cast<std::uint8_t>(120 + x / 8);
        p[1] = static_cast<std::uint8_t>(60 + y / 4);
        p[2] = 40;
      }
    ASSERT_EQ(jpeg.SaveFile(dir.File("배경.jpg")), 1);
    ASSERT_FALSE(WriteRealMovie(dir.File("movie.avi"), 24).empty());  // six seconds

    folders.imgdata = dir.Path();
    folders.softwareFolder = std::string(std::getenv("ORVANTA_SOURCE_DIR")) + "/resources/software/";
    ASSERT_TRUE(OpenProject(doc, view, kStageWidth, kStageHeight, 40));
    panels = InstallViewPanels(view, folders);
    CTongProject& project = doc.Project();
    auto picture = std::make_unique<CPictureObject>();
    picture->SetName("배경.jpg");
    ASSERT_TRUE(picture->Open(dir.File("배경.jpg")));
    ASSERT_NE(project.AddPicture(std::move(picture)), nullptr);
    auto movie = std::make_unique<CVideoObject>();
    movie->SetName("movie.avi");
    ASSERT_TRUE(movie->Open(dir.File("movie.avi")));
    placed = project.AddMovie(std::move(movie), 0);
    ASSERT_NE(placed, nullptr);
    project.SetCurrentSlot(1);
    project.MoveObject(placed, kMovieAt.x(), kMovieAt.y());

    view.setWindowFlag(Qt::FramelessWindowHint);
    view.setGeometry(0, 0, 1024, 768);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.RedrawStage();
    CTimelinePanelDlg& timeline = *panels.timeline;
    CEffectPanelDlg& effect = *panels.effect;
    ASSERT_TRUE(ProcessEventsUntil([&] { return timeline.isVisible() && effect.isVisible(); }));

    QTest::mouseClick(&timeline, Qt::LeftButton, {}, QPoint(50, TimelineRowY(1) + 10));
    ASSERT_EQ(effect.Object(), placed);
    effect.StartList()->setCurrentIndex(2);
    QTest::mouseClick(effect.StartButton(), Qt::LeftButton);
    QTest::mouseClick(timeline.Ruler(), Qt::LeftButton, {}, QPoint(165 + 8 * 8, 30));  // 2 s
    effect.EndList()->setCurrentIndex(13);
    QTest::mouseClick(effect.EndButton(), Qt::LeftButton);
    ASSERT_TRUE(doc.IsModified());
  }

  CTempDir dir;
  WorkFolders folders;
  int startup = 1;
  CDroviTongDoc doc{startup};
  CDroviTongView view;
  ViewPanels panels;
  CTimelineObject* placed = nullptr;
};

TEST(EffectPanelScreenshot, AMovieWithFadeInAndSrcAnd) {
  if (CheckedScreenshotRun("effect_panel.png", ShowsBothPanels)) return;
  InstallKoreanFontSubstitutes();
  SetSkinProgram(ESkinProgram::kDroviTong);
  CFadedMovieScene scene;
  ASSERT_NO_FATAL_FAILURE(scene.Build());
  CEffectPanelDlg& effect = *scene.panels.effect;
  ASSERT_EQ(effect.ActionList()->topLevelItemCount(), 3);
  EXPECT_EQ(effect.ActionList()->topLevelItem(0)->text(1).toStdString(), "점차 밝아짐 (페이드인)");
  EXPECT_EQ(effect.ActionList()->topLevelItem(2)->text(1).toStdString(), "SOURCE AND ");
  EXPECT_TRUE(effect.StartWindow()->IsRunning());
  EXPECT_TRUE(effect.EndWindow()->IsRunning());
  EXPECT_EQ(effect.EndWindow()->Effect(), 63);
  ProcessEventsUntil([] { return false; }, 700);  // a few ticks of the effect windows
  EXPECT_FALSE(GrabScreen("effect_panel.png").empty());
}

// The average luma (signalstats' YAVG) of the frames of the movie's place
// from the start of an exported movie, as ffmpeg reads them: at least the
// first second's 25.
std::vector<double> FirstSecondLuma(const std::string& path) {
  char crop[64];
  std::snprintf(crop, sizeof crop, "crop=%d:%d:%d:%d", kMovieWidth, kMovieHeight, kMovieAt.x(), kMovieAt.y());
  const CommandResult result = RunCommand("ffmpeg -v error -i " + ShellQuote(path) + " -vf " + crop +
                                          ",signalstats,metadata=print:key=lavfi.signalstats.YAVG:file=- -frames:v 25 -f null -");
  std::vector<double> luma;
  std::istringstream lines(result.output);
  const std::string key = "lavfi.signalstats.YAVG=";
  for (std::string line; std::getline(lines, line);)
    if (const std::size_t at = line.find(key); at != std::string::npos) luma.push_back(std::stod(line.substr(at + key.size())));
  return luma;
}

TEST(EffectPanelExportThreads, TheFadedInMovieGetsBrighterFrameByFrame) {
  if (RunCommand("ffmpeg -version").exitCode != 0) GTEST_SKIP() << "needs ffmpeg";
  CFadedMovieScene scene;
  ASSERT_NO_FATAL_FAILURE(scene.Build());
  CMessageBoxRecorder boxes;
  InstallExportCommands(scene.view, scene.dir.Path());
  const std::string output = scene.dir.File("export.avi");
  CFileDialogRecorder files({output});
  scene.view.OnCommand(kCmdExport);
  ASSERT_EQ(scene.view.Busy(), EViewBusy::kExporting);
  ASSERT_TRUE(ProcessEventsUntil([&] { return !scene.view.IsBusy(); }, 120000)) << "the export never ended";
  // The box is posted by the worker; it may arrive a turn after the view is idle.
  ASSERT_TRUE(ProcessEventsUntil([&] { return !boxes.Boxes().empty(); })) << "no box after the export";
  EXPECT_EQ(boxes.Boxes().back().text, "내보내기 종료");
  std::vector<double> luma = FirstSecondLuma(output);
  ASSERT_GE(luma.size(), 25u) << "ffmpeg read " << luma.size() << " frames of the first second";
  luma.resize(25);  // the filter may pass one frame more before the output stops
  std::string read;
  for (const double value : luma) read += std::to_string(value) + " ";
  SCOPED_TRACE("YAVG: " + read);
  for (std::size_t k = 1; k < luma.size(); ++k)
    EXPECT_GT(luma[k], luma[k - 1]) << "frame " << k << " is not brighter than frame " << k - 1;
  EXPECT_GT(luma.back(), luma.front() + 30) << "from " << luma.front() << " to " << luma.back();
}

}  // namespace
