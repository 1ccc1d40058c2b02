// The must-shows of the settings dialogs and the view's panels on a real X
// server: the transport plays a movie in the preview window over the stage,
// and a gallery of the seven dialogs with the time ruler at "004:10:00".
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <memory>
#include <vector>

#include "drovitong/dialogs/block_load_dlg.h"
#include "drovitong/dialogs/block_size_dlg.h"
#include "drovitong/dialogs/move_info_dlg.h"
#include "drovitong/dialogs/progress_wnd.h"
#include "drovitong/dialogs/scene_export_dlg.h"
#include "drovitong/dialogs/sound_made_dlg.h"
#include "drovitong/dialogs/sound_sync_dlg.h"
#include "drovitong/panels/preview_window.h"
#include "drovitong/panels/time_ruler.h"
#include "drovitong/panels/time_ruler_math.h"
#include "drovitong/panels/transport_control.h"
#include "drovitong/panels/transport_panel.h"
#include "drovitong/stage/stage_widget.h"
#include "platform/fonts.h"
#include "tests/support/event_loop.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/screenshot_run.h"
#include "tests/support/temp_dir.h"
#include "widgets/skin_bitmaps.h"

namespace {

constexpr QColor kMovieColour(0x30, 0x60, 0xC0);
constexpr QRect kStage(20, 20, 400, 300);
constexpr QPoint kRulerAt(0, 700);

bool Near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 && std::abs(a.blue() - b.blue()) < 24;
}

bool ShowsTheMovieOverTheStage(const QImage& screen, std::string* why) {
  const QColor centre = screen.pixel(kStage.center());
  if (!Near(centre, kMovieColour)) {
    *why = "the stage's middle is not the movie's colour";
    return false;
  }
  return true;
}

TEST(PanelsScreenshot, TheTransportPlaysAMovieInThePreviewOverTheStage) {
  if (CheckedScreenshotRun("transport_preview.png", ShowsTheMovieOverTheStage)) return;
  InstallKoreanFontSubstitutes();
  SetSkinProgram(ESkinProgram::kDroviTong);
  CTempDir dir;
  MediaFixtureOptions options;
  options.seconds = 6;
  options.width = 320;
  options.height = 240;
  options.videoSource = "color=c=0x3060c0";
  const std::string movie = MakeMediaFixture(dir.Path(), MediaFixture::AviXvidAc3, options);
  ASSERT_FALSE(movie.empty());

  QWidget host;
  host.setWindowFlag(Qt::FramelessWindowHint);
  host.setGeometry(0, 0, 700, 420);
  auto* stage = new CStageWidget(&host);
  stage->setGeometry(kStage);
  auto* preview = new CPreviewWindow(SteadyClock(), &host);
  preview->setGeometry(kStage);
  preview->hide();
  CTransportControl control([] { return false; }, [preview](bool shown) {
    preview->setVisible(shown);
    if (shown) preview->raise();
  });
  auto* transport = new CTransportPanel(control, &host);
  transport->setGeometry(440, 20, 240, CTransportPanel::kHeight);
  preview->SetPositionListener([transport] { transport->RefreshMarker(); });
  ASSERT_TRUE(preview->OpenMovie(movie)) << preview->LastError();
  control.SetTarget(preview);
  host.show();
  ASSERT_TRUE(ProcessEventsUntil([&] { return host.isVisible(); }));
  auto* play = transport->findChild<QWidget*>(QStringLiteral("1032"));
  ASSERT_NE(play, nullptr);
  QTest::mouseClick(play, Qt::LeftButton, {}, QPoint(15, 15));
  ASSERT_TRUE(ProcessEventsUntil([&] { return preview->Position() > 10000000; }));
  EXPECT_GT(transport->MarkerX(), 0);
  ASSERT_FALSE(GrabScreen("transport_preview.png").empty());
  control.Stop();
}

class CFinishedJob : public IProgressJob {
 public:
  int Done() const override { return 2; }
  int Total() const override { return 3; }
  bool Finished() const override { return false; }
  void RequestStop() override {}
};

bool ShowsTheRulerMark(const QImage& screen, std::string* why) {
  const QPoint mark = kRulerAt + QPoint(RulerMarkX(1000, 990), CTimeRuler::kMarkY);
  if (QColor(screen.pixel(mark)) != QColor(Qt::red)) {
    *why = "the ruler's mark is not where the time says";
    return false;
  }
  return true;
}

TEST(PanelsScreenshot, GalleryOfTheSevenDialogsAndTheRuler) {
  if (CheckedScreenshotRun("settings_gallery.png", ShowsTheRulerMark)) return;
  InstallKoreanFontSubstitutes();
  SetSkinProgram(ESkinProgram::kDroviTong);
  WorkFolders folders;
  folders.imgdata = "/home/사용자/Drovi/imgdata/";
  CFinishedJob job;
  std::vector<std::unique_ptr<QWidget>> windows;
  windows.push_back(std::make_unique<CBlockSizeDlg>(BlockSize{320, 240}));
  windows.push_back(std::make_unique<CBlockLoadDlg>(BlockLoadRequest{"/home/사용자/블록.pbl", 25}, folders));
  windows.push_back(std::make_unique<CSceneExportDlg>(folders.imgdata));
  windows.push_back(std::make_unique<CMoveInfoDlg>(MoveInfo{120, -40, 100, false}, 25));
  windows.push_back(std::make_unique<CSoundSyncDlg>(0.0223));
  windows.push_back(std::make_unique<CSoundMadeDlg>("/home/사용자/Drovi/audio/음악.qvo"));
  windows.push_back(std::make_unique<CProgressWnd>(job));
  int x = 0;
  int y = 0;
  int rowHeight = 0;
  for (auto& window : windows) {
    window->setWindowFlag(Qt::FramelessWindowHint);
    window->adjustSize();
    if (x + window->width() > 1024) {
      x = 0;
      y += rowHeight + 8;
      rowHeight = 0;
    }
    window->move(x, y);
    window->show();
    window->move(x, y);
    x += window->width() + 8;
    rowHeight = std::max(rowHeight, window->height());
  }
  CTimeRuler ruler;
  ruler.setWindowFlag(Qt::FramelessWindowHint);
  ruler.setGeometry(QRect(kRulerAt, QSize(1024, CTimeRuler::kHeight)));
  ruler.SetTimes(1000, 990, 2000);
  ruler.show();
  ASSERT_TRUE(ProcessEventsUntil([&] { return ruler.isVisible(); }));
  ProcessEventsUntil([] { return false; }, 500);
  ASSERT_FALSE(GrabScreen("settings_gallery.png").empty());
}

}  // namespace
