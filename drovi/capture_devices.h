#pragma once
// The capture devices the main window owns: two webcams and the microphone.
// The factory makes them; a test installs one that makes fakes.
#include <functional>
#include <memory>

class CMicCapture;

class ICameraDevice {
 public:
  virtual ~ICameraDevice() = default;
  // Opens video input device number `device` (1 or 2) at width × height and
  // returns how many video input devices exist (0: none, nothing opened).
  virtual int Open(int device, int width, int height) = 0;
  virtual void Close() = 0;
  // Whether the camera's frames go to the frame sinks.
  virtual void ShowFrames() = 0;
  virtual void HideFrames() = 0;
  virtual bool IsShowingFrames() const = 0;
};

struct CaptureDeviceFactory {
  std::function<std::unique_ptr<ICameraDevice>()> makeCamera;
  // An open microphone, or null when none can be opened.
  std::function<std::unique_ptr<CMicCapture>()> openMicrophone;
};

// The factory in use. The default opens the default sound input and makes
// cameras that report no device (until the webcam capture is wired in).
const CaptureDeviceFactory& CurrentCaptureDeviceFactory();
CaptureDeviceFactory DefaultCaptureDeviceFactory();
// Installs a factory and returns the one it replaces.
CaptureDeviceFactory SetCaptureDeviceFactory(CaptureDeviceFactory factory);
