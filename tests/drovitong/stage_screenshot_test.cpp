// The must-show of the stage: a JPEG picture, a transparent picture block
// over it and a movie combined by SRCAND, shown by the stage view on a
// real X server. The screen's stage pixels must equal the core's
// composition of the same slot; then the preview command runs two seconds
// to its end.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <atomic>
#include <vector>

#include "drovitong/compose/raster_operation.h"
#include "drovitong/compose/stage_composition.h"
#include "drovitong/stage/stage_preview.h"
#include "drovitong/stage/stage_widget.h"
#include "drovitong/drovitong_view.h"
#include "drovitong/document/tong_project.h"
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

    // The document: the three objects on 50 slots (two seconds at 25).
    int startup = 0;
    CDroviTongDoc doc(startup);
    CDroviTongView view;
    doc.SetView(&view);
    view.SetDocument(&doc);
    CTongProject& project = doc.Project();
    TongProjectSettings settings;
    settings.length = 8;
    settings.width = kStageWidth;
    settings.height = kStageHeight;
    project.SetUp(settings);
    auto owned = [&](std::unique_ptr<CTimelineObject> object, const char* file, int layer) {
      EXPECT_TRUE(object->Open(dir.File(file)));
      object->SetLayer(layer);
      return project.AppendObject(std::move(object));
    };
    CTimelineObject* picture = owned(std::make_unique<CPictureObject>(), "back.jpg", 1);
    CTimelineObject* pbl = owned(std::make_unique<CBlockObject>(), "block.pbl", 2);
    CTimelineObject* movie = owned(
        std::make_unique<CVideoObject>(RecordingDecoderMaker(std::make_shared<DecodeLog>())), "movie.avi", 3);
    ASSERT_EQ(project.SlotCount(), 50);
    for (int n = 1; n <= 50; ++n) {
      CTimeSlot& slot = *project.Slots().Slot(n);
      slot.AddPlacement(0, 0, 0, picture);
      slot.AddPlacement(40 + n, 30, 0, pbl).transparent = 1;
      CActionNode& node = slot.AddPlacement(movie, n - 1, movie->PlacedFrameKey(n - 1));
      node.x = 180;
      node.y = 140;
      node.rasterOperation = kRasterSrcAnd;
    }
    project.SetCurrentSlot(1);
    project.Select(pbl);

    std::vector<std::uint8_t> composed(kStageWidth * kStageHeight * 3);
    CStageComposer composer;
    ASSERT_TRUE(composer.SetStage(composed, kStageWidth, kStageHeight));
    composer.ComposeSlot(*project.Slots().Slot(1));

    view.setWindowFlag(Qt::FramelessWindowHint);
    view.setGeometry(0, 0, 560, 400);
    view.DocumentSetUp();
    view.show();
    ASSERT_TRUE(ProcessEventsUntil([&] { return view.isVisible(); }));
    ProcessEventsUntil([] { return false; }, 500);
    const std::string path = GrabScreen("stage_view.png");
    ASSERT_FALSE(path.empty());
    const QImage shot(QString::fromStdString(path));
    ASSERT_FALSE(shot.isNull());
    const QImage expected = FrameFormToImage(composed, kStageWidth, kStageHeight);
    const QPoint origin = view.mapToGlobal(QPoint(30, view.Geometry().StageTop()));
    int differing = 0;
    // Away from the selection outline, a 3-pixel band on (41, 30)–(161, 110).
    for (int y = 0; y < kStageHeight; ++y)
      for (int x = 0; x < kStageWidth; ++x) {
        const bool outline = x >= 39 && x <= 163 && y >= 28 && y <= 112 && !(x >= 43 && x <= 159 && y >= 32 && y <= 108);
        if (!outline && shot.pixel(origin.x() + x, origin.y() + y) != expected.pixel(x, y)) ++differing;
      }
    EXPECT_EQ(differing, 0);

    // The preview command: 50 slots at 25 a second, two seconds, then the
    // view is idle again and shows the current slot.
    view.OnCommand(kCmdPreview);
    ASSERT_EQ(view.Busy(), EViewBusy::kPreviewing);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !view.IsBusy(); }, 10000));
    EXPECT_EQ(view.Stage()->Frame(), expected);
    ASSERT_FALSE(GrabScreen("stage_view_after_preview.png").empty());
    return;
  }
  if (!ScreenshotRunPossible()) GTEST_SKIP() << "needs Xvfb and ffmpeg";
  ASSERT_TRUE(RunThisTestUnderXvfb());
}

}  // namespace
