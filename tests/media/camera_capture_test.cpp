// The webcam capture over the capture layer, with lavfi cameras standing in
// for webcams, and the machine's own V4L2 nodes where there are any.
#include "media/camera_capture.h"

#include <gtest/gtest.h>

#include <QSize>

#include <array>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/v4l2_devices.h"
#include "tests/support/wait_for.h"

namespace {

using namespace std::chrono_literals;

// The pictures a capture hands to its frame callback.
class CPictureLog {
 public:
  // The returned lambda captures this, so the log must outlive any capture holding the callback.
  // Each call takes the mutex, which lets the test thread read the counts below while pictures are
  // being written.
  CCameraCapture::FrameCallback Callback() {
    return [this](const uint8_t* picture, size_t length, int width, int height) {
      std::lock_guard lock(m_mutex);
      ++m_count;
      // A tightly packed 24-bit picture has width × height × 3 bytes, so 320 × 240 must arrive as
      // 230400 bytes; anything else is counted here.
      if (length != static_cast<size_t>(width) * height * 3) ++m_wrongLengths;
      m_width = width;
      m_height = height;
      m_last.assign(picture, picture + length);
    };
  }
  int Count() const {
    std::lock_guard lock(m_mutex);
    return m_count;
  }
  int WrongLengths() const {
    std::lock_guard lock(m_mutex);
    return m_wrongLengths;
  }
  QSize Size() const {
    std::lock_guard lock(m_mutex);
    return {m_width, m_height};
  }
  // Blue, green, red of a pixel counted from the bottom-left corner.
  std::array<int, 3> Pixel(int x, int yFromBottom) const {
    std::lock_guard lock(m_mutex);
    // Rows have no padding and row 0 is the bottom one. For example, (10, 239) at width 320 starts
    // at (239 × 320 + 10) × 3 = 229470. at() throws if no picture of that size has arrived.
    const size_t at = (static_cast<size_t>(yFromBottom) * m_width + x) * 3;
    return {m_last.at(at), m_last.at(at + 1), m_last.at(at + 2)};
  }

 private:
  mutable std::mutex m_mutex;
  int m_count = 0;
  int m_wrongLengths = 0;
  int m_width = 0, m_height = 0;
  std::vector<uint8_t> m_last;
};

void ExpectNear(const std::array<int, 3>& got, const std::array<int, 3>& want, int tolerance) {
  // The tolerance applies to each of the three channels separately.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << "component " << i;
}

bool MachineHasVideoNodes() {
  // Either a non-empty listing or V4l2NodeDenied() counts as having video nodes, which makes the
  // no-device test below skip.
  const auto devices = ListV4l2Devices();
  return (devices && !devices->empty()) || V4l2NodeDenied();
}

// ---- opening and its reasons ----------------------------------------------

TEST(CameraCapture, WithoutADeviceOpenGivesZeroAndTheKoreanReason) {
  // With an empty fixed device list, Open reports zero devices. Reopen without an earlier
  // successful Open also returns 0.
  CCameraCapture capture(FixedCaptureDevices({}));
  EXPECT_EQ(capture.Open(320, 240, 1), 0);
  EXPECT_EQ(capture.LastError(), "카메라가 연결되어 있지 않습니다.");
  EXPECT_FALSE(capture.IsOpen());
  EXPECT_EQ(capture.CountVideoDevices(), 0);
  EXPECT_EQ(capture.Reopen(640, 480), 0);
}

TEST(CameraCapture, TheMachineWithoutCamerasReportsNoDevice) {
  if (MachineHasVideoNodes()) GTEST_SKIP() << "this machine has video nodes";
  CCameraCapture capture;
  EXPECT_EQ(capture.Open(320, 240, 1), 0);
  EXPECT_EQ(capture.LastError(), kCameraMissingText);
}

TEST(CameraCapture, ARealNodeOpensAt320By240) {
  const auto devices = ListV4l2Devices();
  if (!devices || devices->empty()) GTEST_SKIP() << "no camera on this machine";
  CCameraCapture capture;
  const int count = capture.Open(320, 240, 1);
  // On success Open returns the device count, so it must match what ListV4l2Devices found.
  EXPECT_EQ(count, static_cast<int>(devices->size())) << capture.LastError();
  if (count > 0) {
    EXPECT_EQ(capture.Width(), 320);
  }
  capture.Close();
}

TEST(CameraCapture, DeviceTwoWithOneCameraStaysClosed) {
  CCameraCapture capture(FixedCaptureDevices({LavfiCaptureDevice("one", "color=c=red:rate=25")}));
  // Device numbers start at 1. Asking for the second device when there is one fails; asking for
  // the first succeeds and clears the error text.
  EXPECT_EQ(capture.Open(320, 240, 2), 0);
  EXPECT_EQ(capture.LastError(), kCameraMissingText);
  EXPECT_EQ(capture.Open(320, 240, 1), 1);
  EXPECT_EQ(capture.LastError(), "");
}

TEST(CameraCapture, ASizeWithoutAnUncompressedFormatIsRefusedWithTheSize) {
  CCameraCapture plain(FixedCaptureDevices({LavfiCaptureDevice("vga", "color=c=red:rate=25")}));
  // The default lavfi capabilities lack 1280 × 720. An MJPEG-only 320 × 240 is refused as well,
  // because no uncompressed format offers that size. Both messages carry the requested size.
  EXPECT_EQ(plain.Open(1280, 720, 1), 0);
  EXPECT_EQ(plain.LastError(), "카메라가 1280 x 720 크기의 영상을 지원하지 않습니다.");

  CCameraCapture compressed(FixedCaptureDevices({LavfiCaptureDevice(
      "mjpeg", "color=c=red:rate=25", {CaptureCapability::Discrete(kPixelMjpeg, 320, 240)})}));
  EXPECT_EQ(compressed.Open(320, 240, 1), 0);
  EXPECT_EQ(compressed.LastError(), "카메라가 320 x 240 크기의 영상을 지원하지 않습니다.");
}

TEST(CameraCapture, DevicesCountMinusOneWhenTheyCannotBeListed) {
  // A lister that returns no value, as opposed to an empty list, makes CountVideoDevices give -1,
  // and Open still reports the missing-camera text.
  CCameraCapture unlisted([] { return std::optional<std::vector<CaptureDeviceInfo>>(); });
  EXPECT_EQ(unlisted.CountVideoDevices(), -1);
  EXPECT_EQ(unlisted.Open(320, 240, 1), 0);
  EXPECT_EQ(unlisted.LastError(), kCameraMissingText);
  CCameraCapture two(FixedCaptureDevices({LavfiCaptureDevice("a", "testsrc"), LavfiCaptureDevice("b", "testsrc")}));
  EXPECT_EQ(two.CountVideoDevices(), 2);
}

// ---- frames -----------------------------------------------------------------

TEST(CameraCaptureThreads, FramesArriveInTheirColourOnlyWhileShown) {
  CPictureLog log;
  CCameraCapture capture(FixedCaptureDevices({LavfiCaptureDevice("blue", "color=c=0x3060C0:rate=50")}));
  capture.SetFrameCallback(log.Callback());
  ASSERT_EQ(capture.Open(320, 240, 1), 1);
  // With no capabilities given, the lavfi device is opened in YUY2, so each picture goes through a
  // YUV conversion before it reaches the callback.
  EXPECT_TRUE(capture.IsYuy2());
  // Frames are read from the moment Open runs, but the callback stays silent until ShowFrames.
  // FramesRead rising while Count stays 0 shows this.
  ASSERT_TRUE(WaitFor([&] { return capture.FramesRead() >= 5; }, 10s, "frames read while hidden"));
  EXPECT_EQ(log.Count(), 0);

  capture.ShowFrames();
  ASSERT_TRUE(WaitFor([&] { return log.Count() >= 3; }, 10s, "shown frames"));
  capture.Close();
  EXPECT_EQ(log.WrongLengths(), 0);
  EXPECT_EQ(log.Size(), QSize(320, 240));
  // The source colour 0x3060C0 has red 0x30, green 0x60 and blue 0xC0, and the picture stores blue
  // first. A tolerance of 2 absorbs the YUY2 round trip.
  ExpectNear(log.Pixel(0, 0), {0xC0, 0x60, 0x30}, 2);
  ExpectNear(log.Pixel(319, 239), {0xC0, 0x60, 0x30}, 2);
}

TEST(CameraCaptureThreads, EveryLayoutBecomesABottomUpPicture) {
  // Top half blue, bottom half red.
  const char* source = "color=c=red:rate=50,drawbox=x=0:y=0:w=iw:h=ih/2:color=blue:t=fill";
  // Each pass forces one pixel layout through a single capability. Whatever the layout, row 0 of
  // the delivered picture must be the bottom (red) and row 239 the top (blue).
  for (uint32_t pixels : {kPixelYuyv, kPixelBgr24, kPixelRgb24}) {
    SCOPED_TRACE(pixels);
    CPictureLog log;
    CCameraCapture capture(
        FixedCaptureDevices({LavfiCaptureDevice("halves", source, {CaptureCapability::Discrete(pixels, 320, 240)})}));
    capture.SetFrameCallback(log.Callback());
    // ShowFrames may be called before Open; the flag is kept until frames arrive.
    capture.ShowFrames();
    ASSERT_EQ(capture.Open(320, 240, 1), 1) << capture.LastError();
    ASSERT_TRUE(WaitFor([&] { return log.Count() >= 1; }, 10s, "a frame"));
    capture.Close();
    ExpectNear(log.Pixel(10, 0), {0, 0, 255}, 3);    // the bottom row first: red
    ExpectNear(log.Pixel(10, 239), {255, 0, 0}, 3);  // the top row last: blue
  }
}

TEST(CameraCaptureThreads, ReopenChangesTheSizeAndKeepsTheShowFlag) {
  CPictureLog log;
  CCameraCapture capture(FixedCaptureDevices({LavfiCaptureDevice("green", "color=c=green:rate=50")}));
  capture.SetFrameCallback(log.Callback());
  capture.ShowFrames();
  ASSERT_EQ(capture.Open(320, 240, 1), 1);
  // Reopen at the same size still returns the device count.
  EXPECT_EQ(capture.Reopen(320, 240), 1);
  ASSERT_TRUE(WaitFor([&] { return log.Count() >= 1; }, 10s, "a 320 × 240 frame"));
  EXPECT_EQ(capture.Reopen(640, 480), 1);
  EXPECT_TRUE(capture.IsShowingFrames());
  ASSERT_TRUE(WaitFor([&] { return log.Size() == QSize(640, 480); }, 10s, "a 640 × 480 frame"));
  // A size the device lacks leaves the capture closed instead of falling back to the previous
  // size. The show flag checked above is not what this failure tests.
  EXPECT_EQ(capture.Reopen(800, 600), 0);
  EXPECT_FALSE(capture.IsOpen());
  EXPECT_EQ(capture.LastError(), "카메라가 800 x 600 크기의 영상을 지원하지 않습니다.");
  EXPECT_EQ(log.WrongLengths(), 0);
}

TEST(CameraCaptureThreads, CloseOnASlowSourceIsPromptAndNoFrameFollows) {
  CPictureLog log;
  // At 0.1 frames per second the next frame is ten seconds away, so Close must not wait for it to
  // return within one second.
  CCameraCapture capture(FixedCaptureDevices({LavfiCaptureDevice("slow", "color=c=red:rate=0.1")}));
  capture.SetFrameCallback(log.Callback());
  capture.ShowFrames();
  ASSERT_EQ(capture.Open(320, 240, 1), 1);
  ASSERT_TRUE(WaitFor([&] { return log.Count() >= 1; }, 10s, "the first frame"));
  const auto before = std::chrono::steady_clock::now();
  capture.Close();
  EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
  const int closedAt = log.Count();
  EXPECT_FALSE(capture.IsOpen());

  // Another camera runs for a while: the closed one stays silent.
  CPictureLog otherLog;
  // Frames from a second capture must never reach the first log, whose count stays at its value at
  // the moment of Close.
  CCameraCapture other(FixedCaptureDevices({LavfiCaptureDevice("fast", "color=c=blue:rate=50")}));
  other.SetFrameCallback(otherLog.Callback());
  other.ShowFrames();
  ASSERT_EQ(other.Open(320, 240, 1), 1);
  ASSERT_TRUE(WaitFor([&] { return otherLog.Count() >= 10; }, 10s, "the other camera's frames"));
  EXPECT_EQ(log.Count(), closedAt);
}

TEST(CameraCaptureThreads, ACameraThatGoesAwayIsReportedAndOpensAgain) {
  CPictureLog log;
  // The source ends after 0.1 s, about five frames at 50 per second. The capture then reports the
  // lost connection by itself, without any Close.
  CCameraCapture capture(FixedCaptureDevices({LavfiCaptureDevice("short", "color=c=red:rate=50:duration=0.1")}));
  capture.SetFrameCallback(log.Callback());
  capture.ShowFrames();
  ASSERT_EQ(capture.Open(320, 240, 1), 1);
  ASSERT_TRUE(WaitFor([&] { return !capture.LastError().empty(); }, 10s, "the camera to go away"));
  EXPECT_EQ(capture.LastError(), "카메라 연결이 끊어졌습니다.");
  const int before = log.Count();
  // Open on the same object after the loss returns the device count again and clears the error
  // text.
  ASSERT_EQ(capture.Open(320, 240, 1), 1);
  EXPECT_EQ(capture.LastError(), "");
  ASSERT_TRUE(WaitFor([&] { return log.Count() > before; }, 10s, "frames after the new open"));
}

}  // namespace
