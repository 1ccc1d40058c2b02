// The camera overlay: scaling any delivered size, dropping frames while its
// buffer is busy, its elliptic shape, dragging inside its parent, and frames
// from a real (lavfi) camera while the UI resizes it.
#include "drovi/pages/cam_overlay_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "drovi/pages/cam_frame_sinks.h"
#include "drovi/pages/cam_overlay_scaler.h"
#include "drovi/app/capture_devices.h"
#include "drovi/whiteboard/board_model.h"
#include "tests/support/event_loop.h"
#include "tests/support/wait_for.h"

namespace {

using namespace std::chrono_literals;

// A bottom-up picture whose pixel (x, y from the bottom) tells where it lies:
// blue x % 256, green y % 256, red x / 256 × 16 + y / 256.
std::vector<uint8_t> PositionPicture(int width, int height) {
  // Row y is stored first in memory, so row 0 is the bottom of a bottom-up picture, and the bytes
  // go blue, green, red. For example, pixel (300, 10) holds blue 44, green 10, red 16.
  std::vector<uint8_t> picture(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* pixel = picture.data() + (static_cast<size_t>(y) * width + x) * 3;
      pixel[0] = static_cast<uint8_t>(x % 256);
      pixel[1] = static_cast<uint8_t>(y % 256);
      pixel[2] = static_cast<uint8_t>(x / 256 * 16 + y / 256);
    }
  }
  return picture;
}

// Gives, as red, green, blue, the colour that PositionPicture stores at that place, so a displayed
// pixel can be checked against the source pixel it should show. For example, (300, 10) gives (16,
// 10, 44).
QColor PositionColour(int x, int yFromBottom) {
  return QColor(x / 256 * 16 + yFromBottom / 256, yFromBottom % 256, x % 256);
}

struct ScaleCase {
  const char* name;
  int sourceWidth, sourceHeight, displayWidth, displayHeight;
  // Display pixel (x, y) shows source pixel (x × num / den, y × num / den).
  int num, den;
};

// Lets gtest name a case by its name in failure output.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class CamOverlayScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CamOverlayScaleTest, EveryDisplayPixelShowsItsCameraPixel) {
  const ScaleCase& c = GetParam();
  CCamOverlayDlg overlay;
  overlay.Resize(0, 0, c.displayWidth, c.displayHeight);
  const std::vector<uint8_t> frame = PositionPicture(c.sourceWidth, c.sourceHeight);
  ASSERT_TRUE(overlay.ShowCamFrame(frame.data(), frame.size(), c.sourceWidth, c.sourceHeight));
  const QImage shown = overlay.DisplayImage();  // top-down
  ASSERT_EQ(shown.size(), QSize(c.displayWidth, c.displayHeight));
  int wrong = 0;
  for (int top = 0; top < c.displayHeight; ++top) {
    // DisplayImage is top-down while the source is bottom-up, so the display's top row is counted
    // from the bottom. For 120 rows, top 0 is y 119, and at 2/1 that reads source row 238.
    const int y = c.displayHeight - 1 - top;
    for (int x = 0; x < c.displayWidth; ++x)
      if (shown.pixelColor(x, top) != PositionColour(x * c.num / c.den, y * c.num / c.den)) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
}

// In every case both sides scale by the same factor, so one num/den serves x and y. For example,
// 640 shown at 160 reads every fourth pixel, which is 4/1.
const ScaleCase kScaleCases[] = {
    {"camera_320_into_160", 320, 240, 160, 120, 2, 1},
    {"camera_320_into_320", 320, 240, 320, 240, 1, 1},
    {"camera_320_into_640", 320, 240, 640, 480, 1, 2},
    {"camera_640_into_320", 640, 480, 320, 240, 2, 1},
    {"camera_640_into_160", 640, 480, 160, 120, 4, 1},
};

// Uses each case's name as the test name.
INSTANTIATE_TEST_SUITE_P(Cases, CamOverlayScaleTest, ::testing::ValuesIn(kScaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CamOverlay, AnyDisplaySizeStaysInItsPaddedBuffer) {
  // 150 wide: rows of 450 bytes padded to 452.
  const std::vector<uint8_t> frame = PositionPicture(320, 240);
  std::vector<uint8_t> display(CamDisplayBytes(150, 100));
  ASSERT_EQ(display.size(), 452u * 100);
  ASSERT_TRUE(ScaleCamPicture(frame.data(), frame.size(), 320, 240, display.data(), display.size(), 150, 100));
  // The last pixel lies on row 99 at the padded stride of 452 bytes, not 450. Its expected source
  // pixel uses integer division: 149 × 320 / 150 = 317 and 99 × 240 / 100 = 237.
  const uint8_t* lastPixel = display.data() + 99 * 452 + 149 * 3;
  EXPECT_EQ(QColor(lastPixel[2], lastPixel[1], lastPixel[0]), PositionColour(149 * 320 / 150, 99 * 240 / 100));
  // A buffer one byte shorter than CamDisplayBytes(150, 100) makes the scaler return false.
  EXPECT_FALSE(ScaleCamPicture(frame.data(), frame.size(), 320, 240, display.data(), display.size() - 1, 150, 100));
}

TEST(CamOverlay, AShortFrameIsDropped) {
  CCamOverlayDlg overlay;
  const std::vector<uint8_t> frame(320 * 240 * 3, 0xFF);
  EXPECT_FALSE(overlay.ShowCamFrame(frame.data(), frame.size() - 1, 320, 240));
  EXPECT_FALSE(overlay.ShowCamFrame(frame.data(), frame.size(), 0, 240));
  // Neither rejected frame touched the display, which is still black and still at its starting 320
  // by 240.
  EXPECT_EQ(overlay.DisplayImage().pixelColor(5, 5), QColor(0, 0, 0));
  EXPECT_EQ(overlay.DisplaySize(), QSize(320, 240));
}

TEST(CamOverlay, TheRoundShapeLeavesTheCornersOutside) {
  QWidget parent;
  parent.resize(640, 480);
  CCamOverlayDlg overlay(&parent);
  overlay.Resize(0, 0, 160, 120);
  overlay.SetRoundShape(0, 0, 160, 120);
  EXPECT_TRUE(overlay.IsRound());
  const QRegion round = overlay.mask();
  // (12, 12) is inside the bounding box but outside the ellipse with semi-axes 80 and 60: (68/80)²
  // + (48/60)² ≈ 0.72 + 0.64, which is more than 1.
  for (const QPoint corner : {QPoint(0, 0), QPoint(159, 0), QPoint(0, 119), QPoint(159, 119), QPoint(12, 12)})
    EXPECT_FALSE(round.contains(corner)) << corner.x() << "," << corner.y();
  for (const QPoint inside : {QPoint(80, 60), QPoint(80, 2), QPoint(2, 60), QPoint(157, 60)})
    EXPECT_TRUE(round.contains(inside)) << inside.x() << "," << inside.y();
  overlay.SetSquareShape();
  EXPECT_FALSE(overlay.IsRound());
  EXPECT_EQ(overlay.mask(), QRegion(0, 0, 160, 120));
}

TEST(CamOverlay, ADragMovesByThePointersOffsetAndTellsOnce) {
  QWidget parent;
  parent.resize(640, 480);
  CCamOverlayDlg overlay(&parent);
  overlay.Resize(0, 0, 160, 120);
  overlay.move(100, 100);
  std::vector<QRect> moved;
  overlay.SetMovedListener([&](const QRect& rect) { moved.push_back(rect); });
  parent.show();
  QTest::mousePress(&overlay, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseMove(&overlay, QPoint(40, 30));
  QTest::mouseRelease(&overlay, Qt::LeftButton, {}, QPoint(10, 10));
  // Pressed at (10, 10) and moved to (40, 30), the pointer went 30 right and 20 down, so the
  // overlay moves from (100, 100) to (130, 120). The whole drag gives exactly one listener call.
  EXPECT_EQ(overlay.pos(), QPoint(130, 120));
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0], QRect(130, 120, 160, 120));
  EXPECT_EQ(overlay.GetPositionInParent(), QRect(130, 120, 160, 120));
}

TEST(CamOverlay, ADragNeverLeavesTheOverlayOutsideItsParent) {
  QWidget parent;
  parent.resize(640, 480);
  CCamOverlayDlg overlay(&parent);
  overlay.Resize(0, 0, 160, 120);
  overlay.move(100, 100);
  parent.show();
  QTest::mousePress(&overlay, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseMove(&overlay, QPoint(-2000, -2000));
  // The overlay is clamped so that kKeptInside pixels of it stay within the parent on each side.
  // Its leftmost x is therefore kKeptInside - 160, and its rightmost x is 640 - kKeptInside.
  EXPECT_EQ(overlay.pos(), QPoint(CCamOverlayDlg::kKeptInside - 160, CCamOverlayDlg::kKeptInside - 120));
  QTest::mouseMove(&overlay, QPoint(5000, 5000));
  EXPECT_EQ(overlay.pos(), QPoint(640 - CCamOverlayDlg::kKeptInside, 480 - CCamOverlayDlg::kKeptInside));
  QTest::mouseRelease(&overlay, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_TRUE(overlay.geometry().intersects(parent.rect()));
}

TEST(CamOverlay, TheFrameListenerFeedsTheWhiteboardsCameraPicture) {
  CCamOverlayDlg overlay;
  overlay.Resize(0, 0, 150, 100);
  CBoardModel model;
  overlay.SetFrameListener([&](int width, int height, const uint8_t* bits, size_t length) {
    model.SetCameraPicture(width, height, bits, length);
  });
  const std::vector<uint8_t> frame = PositionPicture(320, 240);
  // The listener receives the 150 by 100 scaled picture, not the 320 by 240 frame. The check
  // compares the top-right pixel, column 149, of the model's copy and of the display.
  ASSERT_TRUE(overlay.ShowCamFrame(frame.data(), frame.size(), 320, 240));
  auto lock = model.Lock();
  const CDibImage& camera = model.CameraPicture();
  ASSERT_EQ(camera.Width(), 150);
  ASSERT_EQ(camera.Height(), 100);
  const QImage shown = overlay.DisplayImage();
  const uint8_t* row = camera.Bits() + 99 * camera.Stride();  // the top row
  EXPECT_EQ(QColor(row[149 * 3 + 2], row[149 * 3 + 1], row[149 * 3]), shown.pixelColor(149, 0));
}

TEST(CamOverlayThreads, AFrameArrivingDuringARenderIsDropped) {
  CCamOverlayDlg overlay;
  std::promise<void> entered;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  bool first = true;
  // Only the first render blocks in the listener, which keeps the overlay's buffer busy until the
  // test releases it; later renders return at once.
  overlay.SetFrameListener([&](int, int, const uint8_t*, size_t) {
    if (!first) return;
    first = false;
    entered.set_value();
    released.wait_for(20s);
  });
  const std::vector<uint8_t> frame(320 * 240 * 3, 0x40);
  std::future<bool> rendering =
      std::async(std::launch::async, [&] { return overlay.ShowCamFrame(frame.data(), frame.size(), 320, 240); });
  ASSERT_EQ(entered.get_future().wait_for(20s), std::future_status::ready);
  // A second frame arrives while the first is still inside its render. It must come back with
  // false promptly rather than wait, and the 10 s bound tells the two apart.
  std::future<bool> arriving =
      std::async(std::launch::async, [&] { return overlay.ShowCamFrame(frame.data(), frame.size(), 320, 240); });
  const bool answered = arriving.wait_for(10s) == std::future_status::ready;
  // The release comes before the asserts. Otherwise a failing assert would leave the rendering
  // future's destructor waiting out the listener's 20 s.
  release.set_value();
  ASSERT_TRUE(answered) << "the frame waited for the render";
  EXPECT_FALSE(arriving.get());
  EXPECT_TRUE(rendering.get());
  // Once the first render has ended the buffer is free again, so a new frame is accepted.
  EXPECT_TRUE(overlay.ShowCamFrame(frame.data(), frame.size(), 320, 240));
}

TEST(CamOverlayThreads, CameraFramesWhileTheUiResizesAndPaints) {
  // Installs a factory with one lavfi test-source camera and makes the camera from it. The
  // previous factory is then put back, so later tests see it unchanged.
  const CaptureDeviceFactory previous = SetCaptureDeviceFactory(
      {[] { return MakeCaptureCamera(FixedCaptureDevices({LavfiCaptureDevice("cam", "testsrc=rate=30")})); },
       nullptr});
  QWidget parent;
  parent.resize(640, 480);
  CCamOverlayDlg overlay(&parent);
  std::atomic<int> frames{0};
  overlay.SetFrameListener([&](int, int, const uint8_t*, size_t) { ++frames; });
  parent.show();
  overlay.show();
  std::unique_ptr<ICameraDevice> camera = CurrentCaptureDeviceFactory().makeCamera();
  SetCaptureDeviceFactory(previous);
  SetCamOverlaySink(&overlay);
  camera->ShowFrames();
  ASSERT_EQ(camera->Open(1, 320, 240), 1) << camera->LastError();

  const QSize sizes[] = {{160, 120}, {320, 240}, {640, 480}, {200, 150}};
  int resizes = 0;
  EXPECT_TRUE(ProcessEventsUntil(
      [&] {
        // Cycles the four sizes on every pass while frames arrive on the camera thread. The loop
        // stops once at least 30 frames and 60 resizes have been seen, or when the 20000 limit
        // runs out.
        const QSize size = sizes[resizes++ % 4];
        overlay.Resize(0, 0, size.width(), size.height());
        overlay.repaint();
        return frames >= 30 && resizes >= 60;
      },
      20000));
  // Cleared before Close and before the overlay, a local, is destroyed, so the global sink never
  // points at a dead overlay.
  SetCamOverlaySink(nullptr);  // waits for a frame in flight
  camera->Close();
}

}  // namespace
