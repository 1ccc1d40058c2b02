#pragma once
// The capture devices the main window owns: two webcams and the microphone.
// The factory makes them; a test installs one that makes fakes.
#include <functional>
#include <memory>
#include <string>

#include "platform/capture_device.h"

class CMicCapture;

class ICameraDevice {
 public:
  virtual ~ICameraDevice() = default;
  // Opens video input device number `device` (1 or 2) at width × height and
  // returns how many video input devices exist (0: none, nothing opened).
  virtual int Open(int device, int width, int height) = 0;
  virtual void Close() = 0;
  // Whether the camera's frames go to the frame sinks. The flag is kept
  // across Close and Open.
  virtual void ShowFrames() = 0;
  virtual void HideFrames() = 0;
  virtual bool IsShowingFrames() const = 0;
  // Why the last Open failed or the camera stopped, in Korean; empty when it
  // runs (or never was asked to). Shown under kCameraErrorTitle by the page
  // that asked for the camera.
  virtual std::string LastError() const { return {}; }
};

struct CaptureDeviceFactory {
  std::function<std::unique_ptr<ICameraDevice>()> makeCamera;
  // An open microphone, or null when none can be opened.
  std::function<std::unique_ptr<CMicCapture>()> openMicrophone;
};

// A webcam over the capture layer whose shown frames go to DeliverCamFrame
// (drovi/pages/cam_frame_sinks.h). Its devices come from the lister: the machine's
// V4L2 nodes unless another list (lavfi cameras) is given.
std::unique_ptr<ICameraDevice> MakeCaptureCamera(CaptureDeviceLister lister = {});

// Shows why the camera is not running in a box titled "카메라연결", for the
// page that asked for the camera. False, and no box, when it runs.
bool ShowCameraError(const ICameraDevice& camera);

// The factory in use. The default opens the default sound input and makes
// cameras over the machine's V4L2 devices.
const CaptureDeviceFactory& CurrentCaptureDeviceFactory();
CaptureDeviceFactory DefaultCaptureDeviceFactory();
// Installs a factory and returns the one it replaces.
CaptureDeviceFactory SetCaptureDeviceFactory(CaptureDeviceFactory factory);
