#include "drovi/capture_devices.h"

#include <utility>

namespace {

class CNoCamera final : public ICameraDevice {
 public:
  int Open(int, int, int) override { return 0; }
  void Close() override {}
  void ShowFrames() override { m_showing = true; }
  void HideFrames() override { m_showing = false; }
  bool IsShowingFrames() const override { return m_showing; }

 private:
  bool m_showing = false;
};

class CNoMicrophone final : public IMicrophoneDevice {
 public:
  bool Open() override { return false; }
  void Stop() override {}
};

CaptureDeviceFactory& Factory() {
  static CaptureDeviceFactory factory = NoDeviceFactory();
  return factory;
}

}  // namespace

CaptureDeviceFactory NoDeviceFactory() {
  return {[] { return std::make_unique<CNoCamera>(); },
          [] { return std::make_unique<CNoMicrophone>(); }};
}

const CaptureDeviceFactory& CurrentCaptureDeviceFactory() { return Factory(); }

CaptureDeviceFactory SetCaptureDeviceFactory(CaptureDeviceFactory factory) {
  return std::exchange(Factory(), std::move(factory));
}
