// The must-shows of the settings dialogs and the view's panels on a real X
// server: the transport plays a document's movie in the preview window over
// the stage picture, and a gallery of the seven dialogs with the time ruler
// at "004:10:00".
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
#include "drovitong/panels/view_panels.h"
#include "drovitong/panels/time_ruler.h"
#include "drovitong/panels/time_ruler_math.h"
#include "drovitong/panels/transport_control.h"
#include "drovitong/panels/transport_panel.h"
#include "drovitong/drovitong_doc.h"
#include "drovitong/drovitong_view.h"
#include "drovitong/stage/stage_widget.h"
#include "drovitong/timeline/video_object.h"
#include "drovitong/tong_folders.h"
#include "media/avi_writer.h"
#include "media/pcm_block.h"
#include "platform/fonts.h"
#include "tests/support/event_loop.h"
#include "tests/support/screenshot_run.h"
#include "tests/support/temp_dir.h"
#include "widgets/skin_bitmaps.h"

namespace {

// Every pixel of the movie has this colour, and ShowsTheMovieOverTheStage compares the grabbed
// screen with it.
constexpr QColor kMovieColour(0x30, 0x60, 0xC0);
constexpr int kMovieWidth = 320;
constexpr int kMovieHeight = 240;
// The document is the movie's size: its stage picture stands at (30, 5) of
// the view, which fills the screen's corner.
constexpr QRect kStagePicture(30, 5, kMovieWidth, kMovieHeight);
// The ruler's window stands here on the screen; ShowsTheRulerMark measures the mark from this
// corner.
constexpr QPoint kRulerAt(0, 700);

// Channels are compared apart: a difference of 24 or more in any one of red, green or blue makes
// the colours differ.
bool Near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 && std::abs(a.blue() - b.blue()) < 24;
}

// Three points are sampled: the stage picture's centre and points 4 pixels inside its top-left and
// bottom-right corners, so a picture moved or shrunk by more than that misses one of them.
bool ShowsTheMovieOverTheStage(const QImage& screen, std::string* why) {
  for (const QPoint at : {kStagePicture.center(), kStagePicture.topLeft() + QPoint(4, 4),
                          kStagePicture.bottomRight() - QPoint(4, 4)}) {
    if (!Near(screen.pixel(at), kMovieColour)) {
      *why = "the stage's picture is not the movie's colour";
      return false;
    }
  }
  return true;
}

// A movie of the suite's own writer, 4 s of one colour with silence.
bool WriteOneColourMovie(const std::string& path) {
  // The writer takes an RGB24 picture format of the movie's size; each picture is 320 × 240 × 3 =
  // 230400 bytes.
  CAviWriter writer(Rgb24Format(kMovieWidth, kMovieHeight), 40000, 25000);
  if (!writer.OpenFile(path)) return false;
  std::vector<std::uint8_t> picture(static_cast<std::size_t>(kMovieWidth) * kMovieHeight * 3);
  // Bytes are stored blue, green, red in each pixel, so the colour is written in that order.
  for (std::size_t i = 0; i < picture.size(); i += 3) {
    picture[i] = static_cast<std::uint8_t>(kMovieColour.blue());
    picture[i + 1] = static_cast<std::uint8_t>(kMovieColour.green());
    picture[i + 2] = static_cast<std::uint8_t>(kMovieColour.red());
  }
  const std::vector<std::uint8_t> silence(kPcmBlockBytes, 0);
  // Each sound block is followed by the frames up to (block + 1) × 25 ÷ 4: block 0 writes frames
  // 0–5, block 1 up to 12, block 2 up to 18 and block 3 up to 25, so 16 blocks give 100 frames.
  for (int block = 0, frame = 0; block < 16; ++block) {
    writer.WriteAudioBlock(silence.data(), static_cast<std::uint32_t>(silence.size()));
    for (; frame < (block + 1) * 25 / 4; ++frame)
      writer.WriteVideoFrame(picture.data(), static_cast<std::uint32_t>(picture.size()));
  }
  // The index is written after the last chunk and before Close.
  writer.WriteIndex();
  return writer.Close();
}

TEST(PanelsScreenshot, TheTransportPlaysAMovieInThePreviewOverTheStage) {
  if (CheckedScreenshotRun("transport_preview.png", ShowsTheMovieOverTheStage)) return;
  InstallKoreanFontSubstitutes();
  SetSkinProgram(ESkinProgram::kDroviTong);
  CTempDir dir;
  const std::string movie = dir.File("movie.avi");
  ASSERT_TRUE(WriteOneColourMovie(movie));

  // The document takes the start-up value by reference.
  int startup = 1;
  CDroviTongDoc doc(startup);
  CDroviTongView view;
  view.setWindowFlag(Qt::FramelessWindowHint);
  doc.SetView(&view);
  view.SetDocument(&doc);
  view.setGeometry(0, 0, 900, 600);
  // The asker stands in for the settings dialog: it makes the document the movie's size and a
  // length of 40, and returning true accepts the settings.
  doc.SetSettingsAsker([](TongProjectSettings& settings) {
    settings.width = kMovieWidth;
    settings.height = kMovieHeight;
    settings.length = 40;
    return true;
  });
  // Its result is not checked; the second call is the one that must succeed with the asker's
  // settings.
  doc.OnNewDocument();  // the start-up document
  ASSERT_TRUE(doc.OnNewDocument());
  WorkFolders folders;
  const ViewPanels panels = InstallViewPanels(view, folders);
  auto object = std::make_unique<CVideoObject>();
  ASSERT_TRUE(object->Open(movie));
  // The movie is placed at 0, and AddMovie selects it, so the transport plays this object.
  ASSERT_NE(doc.Project().AddMovie(std::move(object), 0), nullptr);  // and selects it
  view.show();
  ASSERT_TRUE(ProcessEventsUntil([&] { return view.isVisible(); }));
  // The play button is found by its object name "1032".
  auto* play = panels.transport->findChild<QWidget*>(QStringLiteral("1032"));
  ASSERT_NE(play, nullptr);
  // The click falls at (15, 15) inside the button.
  QTest::mouseClick(play, Qt::LeftButton, {}, QPoint(15, 15));
  // The preview's position must pass 10000000 before the screen is grabbed, so some of the movie
  // has played.
  ASSERT_TRUE(ProcessEventsUntil([&] { return panels.preview->Position() > 10000000; }));
  // The preview window must lie exactly over the stage picture.
  EXPECT_EQ(panels.preview->geometry(), kStagePicture);
  // A marker position above 0 shows the transport has moved with playback.
  EXPECT_GT(panels.transport->MarkerX(), 0);
  ASSERT_FALSE(GrabScreen("transport_preview.png").empty());
  // Playback is stopped before the test ends.
  panels.control->Stop();
}

// The job reports two of three steps done and never finished, so the progress window shows a job
// partly done; a stop request does nothing.
class CFinishedJob : public IProgressJob {
 public:
  int Done() const override { return 2; }
  int Total() const override { return 3; }
  bool Finished() const override { return false; }
  void RequestStop() override {}
};

bool ShowsTheRulerMark(const QImage& screen, std::string* why) {
  // The mark's x comes from RulerMarkX with the same first two times given to SetTimes, and the
  // pixel there must be pure red.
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
  // The work folder and the paths below hold Korean text, so the dialogs show non-ASCII paths.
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
  // The windows are laid out left to right with gaps of 8 pixels, starting a new row when the next
  // window would pass x = 1024; each row is as high as its tallest window.
  int x = 0;
  int y = 0;
  int rowHeight = 0;
  for (auto& window : windows) {
    window->setWindowFlag(Qt::FramelessWindowHint);
    // The size must be known before the row check, so adjustSize runs first.
    window->adjustSize();
    if (x + window->width() > 1024) {
      x = 0;
      y += rowHeight + 8;
      rowHeight = 0;
    }
    window->move(x, y);
    window->show();
    // The move is repeated after show so that each window stands at (x, y) once shown.
    window->move(x, y);
    x += window->width() + 8;
    rowHeight = std::max(rowHeight, window->height());
  }
  CTimeRuler ruler;
  ruler.setWindowFlag(Qt::FramelessWindowHint);
  ruler.setGeometry(QRect(kRulerAt, QSize(1024, CTimeRuler::kHeight)));
  // These times put the mark where ShowsTheRulerMark looks for it.
  ruler.SetTimes(1000, 990, 2000);
  ruler.show();
  ASSERT_TRUE(ProcessEventsUntil([&] { return ruler.isVisible(); }));
  // The condition is never true, so the loop runs until its limit of 500, giving the windows time
  // to paint before the grab.
  ProcessEventsUntil([] { return false; }, 500);
  ASSERT_FALSE(GrabScreen("settings_gallery.png").empty());
}

}  // namespace
