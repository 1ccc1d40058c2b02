// The must-show of the stage: a JPEG picture, a transparent picture block
// over it and a movie combined by SRCAND, shown by the stage widget on a
// real X server. The screen's stage pixels must equal the core's
// composition of the same slot; then a two-second preview runs and stops.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <atomic>
#include <vector>

#include "drovitong/compose/raster_operation.h"
#include "drovitong/compose/stage_composition.h"
#include "drovitong/stage/stage_preview.h"
#include "drovitong/stage/stage_widget.h"
#include "drovitong/timeline/block_object.h"
#include "drovitong/timeline/picture_object.h"
#include "drovitong/timeline/video_object.h"
#include "media/dib_image.h"
#include "platform/ui_thread.h"
#include "tests/drovitong/tong_test_fixtures.h"
#include "tests/support/event_loop.h"
#include "tests/support/screenshot_run.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kStageWidth = 320;
constexpr int kStageHeight = 240;

// Shows each published frame on the widget from the UI thread.
class CWidgetHost : public IStagePreviewHost {
 public:
  CWidgetHost(CStageWidget& widget, CStagePreview*& preview) : m_widget(widget), m_preview(preview) {}
  void StartObjectSound(CTimelineObject&) override {}
  void FramePublished() override {
    PostToUiThread([this] {
      std::vector<std::uint8_t> frame;
      std::int32_t slot = 0;
      if (m_preview != nullptr && m_preview->CopyLatestFrame(frame, slot)) {
        m_widget.ShowFrame(frame);
        ++shown;
      }
    });
  }
  void PreviewEnded(bool) override { ended = true; }
  std::atomic<int> shown{0};
  std::atomic<bool> ended{false};

 private:
  CStageWidget& m_widget;
  CStagePreview*& m_preview;
};

TEST(StageScreenshot, TheScreenShowsTheCoresCompositionAndThePreviewRuns) {
  if (RunningForScreenshot()) {
    CTempDir dir;
    // A JPEG with a gradient, a picture block with black holes, a movie.
    CDibImage jpeg(320, 240, 24);
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) {
        std::uint8_t* p = jpeg.Bits() + static_cast<std::size_t>(y) * jpeg.Stride() + x * 3;
        p[0] = static_cast<std::uint8_t>(x * 255 / 320);
        p[1] = static_cast<std::uint8_t>(y * 255 / 240);
        p[2] = 160;
      }
    ASSERT_EQ(jpeg.SaveFile(dir.File("back.jpg")), 1);
    std::string block;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 120; ++x) {
        const bool hole = (x / 20 + y / 20) % 2 == 0;
        block += hole ? std::string(3, '\0') : std::string{'\x20', '\x40', '\xF0'};
      }
    WriteFileBytes(dir.File("block.pbl"), PblBytes(1, 120, 80, block));
    TaggedMovie tagged{KeysEvery(60, 10)};
    tagged.width = 96;
    tagged.height = 64;
    ASSERT_TRUE(WriteTaggedMovie(dir.File("movie.avi"), tagged));

    CPictureObject picture;
    CBlockObject pbl;
    CVideoObject movie(RecordingDecoderMaker(std::make_shared<DecodeLog>()));
    ASSERT_TRUE(picture.Open(dir.File("back.jpg")));
    ASSERT_TRUE(pbl.Open(dir.File("block.pbl")));
    ASSERT_TRUE(movie.Open(dir.File("movie.avi")));
    picture.SetLayer(1);
    pbl.SetLayer(2);
    movie.SetLayer(3);
    CSlotChain chain;
    chain.Build(50);
    for (int n = 1; n <= 50; ++n) {
      CTimeSlot& slot = *chain.Slot(n);
      slot.AddPlacement(0, 0, 0, &picture);
      slot.AddPlacement(40 + n, 30, 0, &pbl).transparent = 1;
      CActionNode& node = slot.AddPlacement(&movie, n - 1, movie.PlacedFrameKey(n - 1));
      node.x = 180;
      node.y = 140;
      node.rasterOperation = kRasterSrcAnd;
    }

    std::vector<std::uint8_t> composed(kStageWidth * kStageHeight * 3);
    CStageComposer composer;
    ASSERT_TRUE(composer.SetStage(composed, kStageWidth, kStageHeight));
    composer.ComposeSlot(*chain.Slot(1));

    CStageWidget widget;
    widget.setWindowFlag(Qt::FramelessWindowHint);
    widget.setGeometry(0, 0, 420, 280);
    widget.SetStageSize(kStageWidth, kStageHeight);
    widget.ShowFrame(composed);
    widget.SelectPlacement(41, 30, 120, 80);
    widget.show();
    ASSERT_TRUE(ProcessEventsUntil([&] { return widget.isVisible(); }));
    ProcessEventsUntil([] { return false; }, 500);
    const std::string path = GrabScreen("stage_view.png");
    ASSERT_FALSE(path.empty());
    const QImage shot(QString::fromStdString(path));
    ASSERT_FALSE(shot.isNull());
    const QImage expected = FrameFormToImage(composed, kStageWidth, kStageHeight);
    const QPoint origin = widget.mapToGlobal(QPoint(30, widget.Geometry().StageTop()));
    int differing = 0;
    // Away from the selection outline, a 3-pixel band on (41, 30)–(161, 110).
    for (int y = 0; y < kStageHeight; ++y)
      for (int x = 0; x < kStageWidth; ++x) {
        const bool outline = x >= 39 && x <= 163 && y >= 28 && y <= 112 && !(x >= 43 && x <= 159 && y >= 32 && y <= 108);
        if (!outline && shot.pixel(origin.x() + x, origin.y() + y) != expected.pixel(x, y)) ++differing;
      }
    EXPECT_EQ(differing, 0);

    // The preview: 50 slots at 25 a second, two seconds, then stopped.
    CStagePreview* running = nullptr;
    CWidgetHost host(widget, running);
    CStagePreview preview(host);
    running = &preview;
    widget.SetBusy(true);
    ASSERT_TRUE(preview.Start({.chain = &chain, .firstSlot = 1, .width = kStageWidth, .height = kStageHeight,
                               .framesPerSecond = 25, .objects = {&picture, &pbl, &movie}}));
    ASSERT_TRUE(ProcessEventsUntil([&] { return host.ended.load(); }, 10000));
    preview.Stop();
    QApplication::processEvents();
    widget.SetBusy(false);
    EXPECT_GE(host.shown.load(), 1);
    ASSERT_FALSE(GrabScreen("stage_view_after_preview.png").empty());
    return;
  }
  if (!ScreenshotRunPossible()) GTEST_SKIP() << "needs Xvfb and ffmpeg";
  ASSERT_TRUE(RunThisTestUnderXvfb());
}

}  // namespace
