// Grabbing the screen under the board's hole from a real X server (Xvfb).
#include "drovi/whiteboard/x11_screen_grabber.h"

#include <gtest/gtest.h>

#include "drovi/whiteboard/board_frame_producer.h"
#include "drovi/whiteboard/picture_shape.h"
#include "tests/drovi/whiteboard/board_frame_test_support.h"
#include "tests/support/xvfb_server.h"

namespace {

TEST(X11ScreenGrabber, TheWindowUnderTheHoleIsRecorded) {
  // GTEST_SKIP ends the test as skipped, not failed.
  if (!CXvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
  CXvfbServer server(1024, 768);
  ASSERT_TRUE(server.Running());
  const QColor colour(200, 30, 60);
  // The window sits exactly where the hole will be, so the whole grab of that rectangle should be
  // its colour.
  CXColorWindow window(server.Display(), QRect(100, 80, 640, 480), colour);
  ASSERT_TRUE(window.Shown());

  CBoardModel model;
  {
    auto lock = model.Lock();
    model.CurrentPage().AddShape(kShapeBox, 0, 0, CShapeStyle{})->SetRect(10, 10, 600, 400);
  }
  CBoardFrameProducer producer(model, std::make_unique<CX11ScreenGrabber>(server.Display()));
  producer.EnterCaptureMode(QRect(100, 80, 640, 480));
  // 640 × 480 = 307200: every pixel of the frame must match the window.
  EXPECT_EQ(CountFramePixels(producer.CaptureFrame(), colour), 640 * 480);

  // A hole partly off the screen: the part beyond it is black.
  producer.MoveCaptureHole(QRect(-20, 80, 640, 480));
  const std::vector<uint8_t>& frame = producer.CaptureFrame();
  // With the hole at x −20, frame column c shows screen x c − 20: columns 0..19 are off the
  // screen, 20..119 show the root window at x 0..99, and 120 onward show the window, which starts
  // at screen x 100.
  EXPECT_EQ(FramePixel(frame, 19, 100), QColor(0, 0, 0));
  EXPECT_EQ(FramePixel(frame, 119, 100), QColor(0, 0, 0));  // the black root window
  EXPECT_EQ(FramePixel(frame, 120, 100), colour);
  EXPECT_EQ(FramePixel(frame, 639, 100), colour);

  producer.MoveCaptureHole(QRect(100, 80, 640, 480));
  // The hole is put back over the window before leaving, so the snapshot's first pixel lies inside
  // it.
  CPictureShape* snapshot = producer.LeaveCaptureMode();
  ASSERT_NE(snapshot, nullptr);
  const uint8_t* bits = snapshot->Image().Bits();
  // The image's bytes are read blue first, so they are reversed into red, green, blue.
  EXPECT_EQ(QColor(bits[2], bits[1], bits[0]), colour);
}

TEST(X11ScreenGrabber, WithoutAServerTheGrabFailsBlack) {
  // No server listens on this display, so connecting fails.
  CX11ScreenGrabber grabber(":987654");
  EXPECT_FALSE(grabber.Available());
  QImage picture;
  // Grab reports failure but still sizes the picture to the rectangle and fills it black.
  EXPECT_FALSE(grabber.Grab(QRect(0, 0, 64, 48), picture));
  EXPECT_EQ(picture.size(), QSize(64, 48));
  EXPECT_EQ(picture.pixelColor(10, 10), QColor(0, 0, 0));
}

}  // namespace
