// The recording window: its opening layout, client rectangle, background
// picture, overlay, the composer's pictures painted on the UI thread, and on
// a real X server the round camera overlay over the background.
#include "drovi/pages/movie_record/record_dlg.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

#include "drovi/pages/cam_frame_sinks.h"
#include "drovi/app/capture_devices.h"
#include "drovi/avi_tools/preview_dlg.h"
#include "media/dib_image.h"
#include "tests/support/event_loop.h"
#include "tests/support/screenshot_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_for.h"

namespace {

using namespace std::chrono_literals;

// Per-channel comparison with a tolerance from the caller: 4 for background probes and 10 for
// camera probes.
bool Near(const QColor& a, const QColor& b, int tolerance) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

// The background picture: a gradient, so every place of it is known.
QColor BackgroundColour(int x, int y) { return QColor(30 + x / 8, 140, 80 + y / 4); }

// Writes the gradient as a 24-bit picture of the given size (640 × 480 by default) and returns its
// path; SaveFile must return 1.
std::string WriteBackground(const CTempDir& folder, int width = 640, int height = 480) {
  CDibImage picture(width, height, 24);
  for (int y = 0; y < height; ++y) {
    // Rows are stored bottom-up, so picture row y lives at stored row height − 1 − y; with height
    // 240, row 0 is stored last.
    uint8_t* row = picture.Bits() + static_cast<size_t>(height - 1 - y) * picture.Stride();
    for (int x = 0; x < width; ++x) {
      const QColor colour = BackgroundColour(x, y);
      // Each pixel is stored as blue, green, red.
      row[x * 3] = static_cast<uint8_t>(colour.blue());
      row[x * 3 + 1] = static_cast<uint8_t>(colour.green());
      row[x * 3 + 2] = static_cast<uint8_t>(colour.red());
    }
  }
  const std::string path = folder.File("background.bmp");
  EXPECT_EQ(picture.SaveFile(path), 1);
  return path;
}

// A new window is 640 × 480 and centred in the primary screen's available area. It has a hidden
// full-size preview, a hidden 160 × 120 camera overlay whose display size is 320 × 240, the
// overlay flag at 0 and no background picture.
TEST(RecordDlg, OpensCentredWithAHiddenPreviewAndOverlay) {
  CRecordDlg record;
  EXPECT_EQ(record.windowTitle().toStdString(), "Orvanta");
  EXPECT_TRUE(record.isWindow());
  EXPECT_EQ(record.size(), QSize(640, 480));
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Centring example: on a 1920 × 1080 area at (0, 0), the window goes to (640, 300).
  EXPECT_EQ(record.pos(), QPoint(screen.x() + (screen.width() - 640) / 2, screen.y() + (screen.height() - 480) / 2));
  ASSERT_NE(record.Preview(), nullptr);
  EXPECT_TRUE(record.Preview()->isHidden());
  EXPECT_EQ(record.Preview()->geometry(), QRect(0, 0, 640, 480));
  EXPECT_TRUE(record.CamOverlay()->isHidden());
  EXPECT_EQ(record.CamOverlay()->geometry(), QRect(0, 0, 160, 120));
  EXPECT_EQ(record.CamOverlay()->DisplaySize(), QSize(320, 240));
  EXPECT_EQ(record.OverlayShown(), 0);
  EXPECT_FALSE(record.HasBackgroundPicture());
}

TEST(RecordDlg, TheClientRectPlacesAndSizesTheWindow) {
  CRecordDlg record;
  // The arguments are left, top, right and bottom, so (10, 20)–(330, 260) gives a 320 × 240 window
  // at (10, 20).
  record.SetClientRect(10, 20, 330, 260);
  EXPECT_EQ(record.pos(), QPoint(10, 20));
  EXPECT_EQ(record.size(), QSize(320, 240));
}

TEST(RecordDlg, TheBackgroundIsStretchedOverTheClientOrBlack) {
  CTempDir folder;
  CRecordDlg record;
  // Without a background picture, the client area paints black.
  EXPECT_EQ(record.grab().toImage().pixelColor(320, 240), QColor(0, 0, 0));

  // A 320 × 240 picture drawn over 640 × 480: picture pixel (x, y) at (2x, 2y).
  ASSERT_EQ(record.SetBackgroundPicture(WriteBackground(folder, 320, 240)), 1);
  EXPECT_TRUE(record.HasBackgroundPicture());
  const QImage shown = record.grab().toImage();
  EXPECT_EQ(shown.pixelColor(0, 0), BackgroundColour(0, 0));
  EXPECT_EQ(shown.pixelColor(639, 479), BackgroundColour(319, 239));
  // Window pixel (201, 101) maps to picture pixel (100, 50) by integer halving, whose colour is
  // (30 + 12, 140, 80 + 12) = (42, 140, 92).
  EXPECT_EQ(shown.pixelColor(201, 101), BackgroundColour(100, 50));

  WriteFileBytes(folder.File("broken.jpg"), "not a picture");
  // A file that does not load makes SetBackgroundPicture return 0 and also drops the earlier
  // picture, so the client is black again.
  EXPECT_EQ(record.SetBackgroundPicture(folder.File("broken.jpg")), 0);
  EXPECT_FALSE(record.HasBackgroundPicture());
  EXPECT_EQ(record.grab().toImage().pixelColor(201, 101), QColor(0, 0, 0));
  EXPECT_EQ(record.SetBackgroundPicture(folder.File("missing.bmp")), 0);
}

// ShowOverlay stores its argument as the OverlayShown flag and shows or hides the overlay widget;
// the window is shown first so isVisible can become true.
TEST(RecordDlg, ShowOverlayShowsAndHidesItAndRemembers) {
  CRecordDlg record;
  record.show();
  record.ShowOverlay(1);
  EXPECT_EQ(record.OverlayShown(), 1);
  EXPECT_TRUE(record.CamOverlay()->isVisible());
  record.ShowOverlay(0);
  EXPECT_EQ(record.OverlayShown(), 0);
  EXPECT_FALSE(record.CamOverlay()->isVisible());
}

// Twenty pictures are handed to OnFrameComposed from a worker thread; the window must end up
// painting the last one at (0, 0), with the background around it.
TEST(RecordDlgThreads, ComposedPicturesFromAWorkerArePaintedAtTheOrigin) {
  CTempDir folder;
  CRecordDlg record;
  ASSERT_EQ(record.SetBackgroundPicture(WriteBackground(folder)), 1);
  record.show();
  std::atomic<int> sent{0};
  std::thread composer([&] {
    for (int i = 0; i < 20; ++i) {
      QImage picture(200, 100, QImage::Format_RGB888);
      picture.fill(QColor(200, 20 + i, 40));
      record.OnFrameComposed(picture);
      ++sent;
    }
  });
  // Events are processed while the worker sends, so the pictures it hands over are delivered on
  // the UI thread.
  EXPECT_TRUE(ProcessEventsUntil([&] { return sent == 20; }));
  composer.join();
  // The last picture sent has green 20 + 19 = 39, so seeing it proves the final picture replaced
  // the earlier ones.
  ASSERT_TRUE(ProcessEventsUntil([&] { return record.ComposedPicture().pixelColor(0, 0) == QColor(200, 39, 40); }));
  const QImage shown = record.grab().toImage();
  // (199, 99) is the picture's last pixel; (300, 300) lies outside the 200 × 100 picture and must
  // show the background.
  EXPECT_EQ(shown.pixelColor(199, 99), QColor(200, 39, 40));
  EXPECT_EQ(shown.pixelColor(300, 300), BackgroundColour(300, 300));

  // A new background clears the last picture.
  ASSERT_EQ(record.SetBackgroundPicture(WriteBackground(folder)), 1);
  EXPECT_TRUE(record.ComposedPicture().isNull());
  EXPECT_EQ(record.grab().toImage().pixelColor(10, 10), BackgroundColour(10, 10));
}

// ---- on a real X server -------------------------------------------------

constexpr const char* kShotName = "record_window_round_camera.png";
// The window's screen position, so a screen probe minus this point gives the client coordinates
// used for the background colour.
const QPoint kWindowAt(100, 80);
// Where the overlay must end up: it starts at (20, 20), and the drag below moves it by (200, 150).
const QRect kOverlayAfterDrag(220, 170, 320, 240);  // client coordinates
const QColor kCameraFrame(0xE0, 0x40, 0x20);        // the camera's outer colour
const QColor kCameraCentre(0xF0, 0xD0, 0x40);       // its centre box

// What the screen must show: the overlay's corners the background, its
// centre and the inside of its rim the camera.
bool ShowsRoundCameraOverBackground(const QImage& screen, std::string* why) {
  // The overlay's top-left on screen: (100, 80) + (220, 170) = (320, 250).
  const QPoint at = kWindowAt + kOverlayAfterDrag.topLeft();
  const QRect box(at, kOverlayAfterDrag.size());
  struct Probe { QPoint place; QColor colour; int tolerance; const char* what; };
  std::vector<Probe> probes;
  // Corners inset by 4 pixels lie outside the round shape, so they must show the background behind
  // the overlay.
  for (const QPoint corner : {box.topLeft() + QPoint(4, 4), box.topRight() + QPoint(-4, 4),
                              box.bottomLeft() + QPoint(4, -4), box.bottomRight() + QPoint(-4, -4)}) {
    const QPoint client = corner - kWindowAt;
    probes.push_back({corner, BackgroundColour(client.x(), client.y()), 4, "an overlay corner"});
  }
  probes.push_back({box.center(), kCameraCentre, 10, "the overlay's centre"});
  // 8 pixels in from the left edge at mid-height is inside the circle but away from the centre
  // box, so it shows the camera's outer colour.
  probes.push_back({QPoint(box.left() + 8, box.center().y()), kCameraFrame, 10, "inside the rim"});
  probes.push_back({kWindowAt + QPoint(40, 40), BackgroundColour(40, 40), 4, "the window's background"});
  for (const Probe& probe : probes) {
    // A probe that falls off the screen image fails without setting why.
    if (!screen.rect().contains(probe.place)) return false;
    const QColor seen = screen.pixelColor(probe.place);
    if (!Near(seen, probe.colour, probe.tolerance)) {
      if (why) {
        *why = std::string(probe.what) + " shows " + seen.name().toStdString() + " instead of " +
               probe.colour.name().toStdString();
      }
      return false;
    }
  }
  return true;
}

TEST(RecordDlgScreenshot, TheRoundCameraOverlayDraggedOverTheBackground) {
  // When CheckedScreenshotRun returns true, nothing more is done in this process.
  if (CheckedScreenshotRun(kShotName, ShowsRoundCameraOverBackground)) return;

  CTempDir folder;
  // The capture factory is swapped only long enough to make the camera, then the previous one is
  // restored for later tests.
  const CaptureDeviceFactory previous = SetCaptureDeviceFactory(
      {[] {
         return MakeCaptureCamera(FixedCaptureDevices({LavfiCaptureDevice(
             "camera", "color=c=0xE04020:rate=30,drawbox=x=iw/4:y=ih/4:w=iw/2:h=ih/2:color=0xF0D040:t=fill")}));
       },
       nullptr});
  std::unique_ptr<ICameraDevice> camera = CurrentCaptureDeviceFactory().makeCamera();
  SetCaptureDeviceFactory(previous);

  CRecordDlg record;
  record.SetClientRect(kWindowAt.x(), kWindowAt.y(), kWindowAt.x() + 640, kWindowAt.y() + 480);
  ASSERT_EQ(record.SetBackgroundPicture(WriteBackground(folder)), 1);
  CCamOverlayDlg* overlay = record.CamOverlay();
  // The overlay is made 320 × 240 at (20, 20), and its round shape covers that whole rectangle.
  overlay->Resize(0, 0, 320, 240);
  overlay->move(20, 20);
  overlay->SetRoundShape(0, 0, 320, 240);
  record.ShowOverlay(1);
  std::atomic<int> frames{0};
  // Counts the frames the overlay receives, so the drag starts only once live pictures are
  // arriving.
  overlay->SetFrameListener([&](int, int, const uint8_t*, size_t) { ++frames; });
  record.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&record));
  // The window must land exactly at kWindowAt, or every screen probe would miss its place.
  ASSERT_EQ(record.mapToGlobal(QPoint(0, 0)), kWindowAt);

  // Frames reach the overlay only while it is the sink.
  SetCamOverlaySink(overlay);
  camera->ShowFrames();
  ASSERT_EQ(camera->Open(1, 320, 240), 1) << camera->LastError();
  ASSERT_TRUE(ProcessEventsUntil([&] { return frames >= 5; }));

  // Pressing at (160, 120) and moving to (360, 270) drags by (200, 150), taking the overlay from
  // (20, 20) to (220, 170).
  QTest::mousePress(overlay, Qt::LeftButton, {}, QPoint(160, 120));
  QTest::mouseMove(overlay, QPoint(360, 270));
  QTest::mouseRelease(overlay, Qt::LeftButton, {}, QPoint(160, 120));
  ASSERT_EQ(overlay->geometry(), kOverlayAfterDrag);

  // The server shows the moved overlay once Qt has painted it: grab until it does.
  std::string why;
  const bool shown = ProcessEventsUntil(
      [&] {
        if (GrabScreen(kShotName).empty()) return false;
        return ShowsRoundCameraOverBackground(QImage(QString::fromStdString(ScreenshotPath(kShotName))), &why);
      },
      15000);
  // The sink is cleared and the camera closed before the record window, the overlay's owner, goes
  // out of scope.
  SetCamOverlaySink(nullptr);
  camera->Close();
  EXPECT_TRUE(shown) << why;
}

}  // namespace
