// The main window's webcams made by the factory over the real capture layer,
// with two solid-colour lavfi cameras in place of webcams.
#include "drovi/app/capture_devices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>

#include "drovi/pages/cam_frame_sinks.h"
#include "drovi/pages/cam_overlay_dlg.h"
#include "drovi/app/main_dlg.h"
#include "media/camera_capture.h"
#include "media/mic_capture.h"
#include "tests/support/isolated_home.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/wait_for.h"

namespace {

using namespace std::chrono_literals;

// Match the lavfi sources the fixture installs: 0xC03030 for camera 1 and 0x3060C0 for camera 2.
const QColor kCamera1(0xC0, 0x30, 0x30);
const QColor kCamera2(0x30, 0x60, 0xC0);

// Each channel may differ by at most the tolerance, so (0xC2, 0x2F, 0x30) is near kCamera1 but
// (0xC3, 0x30, 0x30) is not.
bool Near(const QColor& a, const QColor& b, int tolerance = 2) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

// Counts the frames an overlay is handed, by the colour of their centre.
class CColourCount {
 public:
  explicit CColourCount(CCamOverlayDlg& overlay) {
    // The listener may run on a thread other than the test's, so every counter read and write goes
    // through m_mutex.
    overlay.SetFrameListener([this](int width, int height, const uint8_t* bits, size_t) {
      // Rows are 3 bytes a pixel, padded to a multiple of 4: width 320 gives 960 bytes a row, so
      // the centre of 320 × 240 is at 120 × 960 + 160 × 3 = 115680.
      const uint8_t* centre = bits + (height / 2) * ((width * 3 + 3) & ~3) + (width / 2) * 3;
      // Pixels are stored blue, green, red, hence the reversed order.
      const QColor colour(centre[2], centre[1], centre[0]);
      std::lock_guard lock(m_mutex);
      ++(Near(colour, m_colour) ? m_matching : m_others);
    });
  }
  // Counting starts again for this colour.
  void Expect(const QColor& colour) {
    std::lock_guard lock(m_mutex);
    m_colour = colour;
    m_matching = m_others = 0;
  }
  int Matching() const {
    std::lock_guard lock(m_mutex);
    return m_matching;
  }
  int Others() const {
    std::lock_guard lock(m_mutex);
    return m_others;
  }

 private:
  // Mutable so the const getters can lock it.
  mutable std::mutex m_mutex;
  QColor m_colour;
  int m_matching = 0;
  int m_others = 0;
};

class CaptureDevicesThreads : public ::testing::Test {
 protected:
  // Two lavfi cameras and no microphone (an empty pointer); the factory that was in place before
  // is kept so it can be put back.
  CaptureDevicesThreads()
      : m_previous(SetCaptureDeviceFactory(
            {[] {
               return MakeCaptureCamera(FixedCaptureDevices(
                   {LavfiCaptureDevice("camera 1", "color=c=0xC03030:rate=30"),
                    LavfiCaptureDevice("camera 2", "color=c=0x3060C0:rate=30")}));
             },
             [] { return std::unique_ptr<CMicCapture>(); }})) {}
  // The global sinks are cleared before the members, among them m_overlay, are destroyed, so no
  // sink is left pointing at it.
  ~CaptureDevicesThreads() override {
    SetCamOverlaySink(nullptr);
    SetCamPageSink(nullptr);
    SetCaptureDeviceFactory(std::move(m_previous));
  }

  // Waits for frames of the colour only: a frame of the other camera that was
  // already on its way when the cameras were swapped may come first.
  void ExpectOnly(const QColor& colour) {
    // After the first matching frame the counts restart, so only frames from then on must all be
    // of the colour.
    ASSERT_TRUE(WaitFor([&] { return m_count.Matching() > 0; }, 10s, "a frame of the shown camera"));
    m_count.Expect(colour);
    ASSERT_TRUE(WaitFor([&] { return m_count.Matching() >= 10; }, 10s, "ten frames of the shown camera"));
    EXPECT_EQ(m_count.Others(), 0);
  }

  CIsolatedHome m_home;
  CaptureDeviceFactory m_previous;
  CCamOverlayDlg m_overlay;
  // Must be declared after m_overlay, which it registers with while it is being constructed.
  CColourCount m_count{m_overlay};
};

TEST_F(CaptureDevicesThreads, OnlyTheShownCamerasFramesReachTheSinkAndSwappingTwiceReturns) {
  CMainDlg main;
  ASSERT_EQ(main.CameraCount(), 2);
  EXPECT_EQ(main.Camera(0)->LastError(), "");
  // Only the first camera shows frames until a swap.
  EXPECT_TRUE(main.Camera(0)->IsShowingFrames());
  EXPECT_FALSE(main.Camera(1)->IsShowingFrames());
  SetCamOverlaySink(&m_overlay);

  m_count.Expect(kCamera1);
  ExpectOnly(kCamera1);
  EXPECT_EQ(m_overlay.CameraFrameSize(), QSize(320, 240));

  // A swap makes the second camera the shown one; a second swap brings the first back.
  main.SwapCameras();
  m_count.Expect(kCamera2);
  ExpectOnly(kCamera2);

  main.SwapCameras();
  m_count.Expect(kCamera1);
  ExpectOnly(kCamera1);
}

TEST_F(CaptureDevicesThreads, ReopeningAt640WhileTheSecondCameraStreams) {
  CMainDlg main;
  ASSERT_EQ(main.CameraCount(), 2);
  main.SwapCameras();
  SetCamOverlaySink(&m_overlay);
  m_count.Expect(kCamera2);
  ExpectOnly(kCamera2);

  main.SetCameras640();  // closes and opens both while camera 2's frames flow
  // The swap survives the reopen: the second camera is still the shown one.
  EXPECT_TRUE(main.Camera(1)->IsShowingFrames());
  EXPECT_FALSE(main.Camera(0)->IsShowingFrames());
  SetCamOverlaySink(&m_overlay);
  // Frames of the old size may still arrive first, so the size is polled until it changes.
  ASSERT_TRUE(WaitFor([&] { return m_overlay.CameraFrameSize() == QSize(640, 480); }, 10s, "a 640 × 480 frame"));
  m_count.Expect(kCamera2);
  ExpectOnly(kCamera2);

  main.SetCameras320();
  SetCamOverlaySink(&m_overlay);
  ASSERT_TRUE(WaitFor([&] { return m_overlay.CameraFrameSize() == QSize(320, 240); }, 10s, "a 320 × 240 frame"));
}

TEST(CaptureDevices, WithoutACameraTheMainWindowOpensWithoutABoxAndThePageShowsTheReason) {
  CIsolatedHome home;
  CMessageBoxRecorder boxes;
  const CaptureDeviceFactory previous = SetCaptureDeviceFactory(
      {[] { return MakeCaptureCamera(FixedCaptureDevices({})); }, [] { return std::unique_ptr<CMicCapture>(); }});
  {
    CMainDlg main;
    EXPECT_EQ(main.CameraCount(), 0);
    // With no camera there is still a Camera(0) object, whose error is the missing text; opening
    // the window shows no box.
    EXPECT_EQ(main.Camera(0)->LastError(), kCameraMissingText);
    EXPECT_TRUE(boxes.Boxes().empty());

    // The page that asks for the camera shows why there is none.
    EXPECT_TRUE(ShowCameraError(*main.Camera(0)));
    // ShowCameraError returns true and shows exactly one box, with the missing-camera text and
    // title.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "카메라가 연결되어 있지 않습니다.");
    EXPECT_EQ(boxes.Boxes()[0].title, "카메라연결");
  }
  // Put back only after the window of the inner scope is gone.
  SetCaptureDeviceFactory(previous);
}

TEST(CaptureDevices, ARunningCameraShowsNoBox) {
  CMessageBoxRecorder boxes;
  std::unique_ptr<ICameraDevice> camera =
      MakeCaptureCamera(FixedCaptureDevices({LavfiCaptureDevice("camera", "color=c=red:rate=25")}));
  // Open returns 1 here; a running camera makes ShowCameraError return false without showing a
  // box.
  ASSERT_EQ(camera->Open(1, 320, 240), 1);
  EXPECT_FALSE(ShowCameraError(*camera));
  camera->Close();
  EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace
