/*
 * Backs the capture device factory: cameras wrap CCameraCapture and pass shown frames to
 * DeliverCamFrame, the microphone is a CMicCapture opened when made, and one process-wide factory,
 * set to the default on first use, can be swapped for another.
 */
#include "drovi/app/capture_devices.h"

#include <utility>

#include "drovi/pages/cam_frame_sinks.h"
#include "media/camera_capture.h"
#include "media/mic_capture.h"
#include "platform/message_box.h"

namespace {

class CCaptureCamera final : public ICameraDevice {
 public:
  explicit CCaptureCamera(CaptureDeviceLister lister) : m_capture(std::move(lister)) {
    m_capture.SetFrameCallback([](const uint8_t* picture, size_t length, int width, int height) {
      DeliverCamFrame(picture, length, width, height);
    });
  }
  // The interface takes the device first while CCameraCapture::Open takes it last, so the
  // arguments are reordered.
  int Open(int device, int width, int height) override { return m_capture.Open(width, height, device); }
  void Close() override { m_capture.Close(); }
  void ShowFrames() override { m_capture.ShowFrames(); }
  void HideFrames() override { m_capture.HideFrames(); }
  bool IsShowingFrames() const override { return m_capture.IsShowingFrames(); }
  std::string LastError() const override { return m_capture.LastError(); }

 private:
  CCameraCapture m_capture;
};

std::unique_ptr<CMicCapture> OpenDefaultMicrophone() {
  auto microphone = std::make_unique<CMicCapture>();
  // A microphone that fails to open is dropped and null returned, as the factory contract asks.
  if (!microphone->Open()) return nullptr;
  return microphone;
}

CaptureDeviceFactory& Factory() {
  static CaptureDeviceFactory factory = DefaultCaptureDeviceFactory();
  return factory;
}

}  // namespace

std::unique_ptr<ICameraDevice> MakeCaptureCamera(CaptureDeviceLister lister) {
  // An empty lister falls back to the machine's V4L2 devices.
  return std::make_unique<CCaptureCamera>(lister ? std::move(lister) : CaptureDeviceLister(ListV4l2Devices));
}

bool ShowCameraError(const ICameraDevice& camera) {
  const std::string reason = camera.LastError();
  if (reason.empty()) return false;
  ShowMessageBox(reason, kCameraErrorTitle);
  return true;
}

CaptureDeviceFactory DefaultCaptureDeviceFactory() {
  return {[] { return MakeCaptureCamera(); }, OpenDefaultMicrophone};
}

const CaptureDeviceFactory& CurrentCaptureDeviceFactory() { return Factory(); }

CaptureDeviceFactory SetCaptureDeviceFactory(CaptureDeviceFactory factory) {
  // std::exchange installs the new factory and returns the old one, so a test can put it back.
  return std::exchange(Factory(), std::move(factory));
}
