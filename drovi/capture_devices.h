#pragma once
// The capture devices the main window owns: two webcams and the microphone.
// The main window talks to them through these small interfaces; the factory
// makes the real devices, and a test installs one that makes fakes.
#include <functional>
#include <memory>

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

class IMicrophoneDevice {
 public:
  virtual ~IMicrophoneDevice() = default;
  // False when there is no microphone to open.
  virtual bool Open() = 0;
  // Stops capturing; no more blocks reach the pages afterwards.
  virtual void Stop() = 0;
};

struct CaptureDeviceFactory {
  std::function<std::unique_ptr<ICameraDevice>()> makeCamera;
  std::function<std::unique_ptr<IMicrophoneDevice>()> makeMicrophone;
};

// The factory in use, and the one that reports no device at all (until the
// camera and microphone captures are wired in).
const CaptureDeviceFactory& CurrentCaptureDeviceFactory();
CaptureDeviceFactory NoDeviceFactory();
// Installs a factory and returns the one it replaces.
CaptureDeviceFactory SetCaptureDeviceFactory(CaptureDeviceFactory factory);
