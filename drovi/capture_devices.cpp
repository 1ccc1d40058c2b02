/*
 * Keeps the process-wide capture device factory in a function-local static, built from
 * DefaultCaptureDeviceFactory on first use; SetCaptureDeviceFactory swaps it and returns the
 * previous one so it can be restored.
 */
#include "drovi/capture_devices.h"

#include <utility>

#include "media/mic_capture.h"

namespace {

class CNoCamera final : public ICameraDevice {
 public:
  // Always reports zero devices and opens nothing; ShowFrames and HideFrames still toggle the
  // flag.
  int Open(int, int, int) override { return 0; }
  void Close() override {}
  void ShowFrames() override { m_showing = true; }
  void HideFrames() override { m_showing = false; }
  bool IsShowingFrames() const override { return m_showing; }

 private:
  bool m_showing = false;
};

std::unique_ptr<CMicCapture> OpenDefaultMicrophone() {
  auto microphone = std::make_unique<CMicCapture>();
  // A microphone that fails to open yields null.
  if (!microphone->Open()) return nullptr;
  return microphone;
}

CaptureDeviceFactory& Factory() {
  static CaptureDeviceFactory factory = DefaultCaptureDeviceFactory();
  return factory;
}

}  // namespace

CaptureDeviceFactory DefaultCaptureDeviceFactory() {
  return {[] { return std::make_unique<CNoCamera>(); }, OpenDefaultMicrophone};
}

const CaptureDeviceFactory& CurrentCaptureDeviceFactory() { return Factory(); }

CaptureDeviceFactory SetCaptureDeviceFactory(CaptureDeviceFactory factory) {
  return std::exchange(Factory(), std::move(factory));
}
