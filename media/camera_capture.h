#pragma once
// One webcam: opens a video capture device through the capture layer, turns
// each whole frame it reads into a 24-bit bottom-up BGR picture of the
// capture size in a buffer of its own, and hands the picture to its frame
// callback while the show flag is set. The frames come through the camera's
// CCamFrameSink, whose owner is this object, on the capture's reader thread.
//
// Open, Reopen and Close run on the UI thread. Close joins the reader before
// anything is freed, so the callback is never called once Close returned.
// The show flag is kept across Close and Open (a size change is a close and
// an open). Failures leave a Korean reason in LastError; no box is shown here.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "media/cam_frame_owner.h"
#include "media/cam_frame_sink.h"
#include "platform/capture_device.h"
#include "platform/capture_input.h"
#include "platform/v4l2_devices.h"

inline constexpr const char* kCameraErrorTitle = "카메라연결";
inline constexpr const char* kCameraMissingText = "카메라가 연결되어 있지 않습니다.";
inline constexpr const char* kCameraDeniedText =
    "카메라를 열 수 없습니다. 사용 권한이 없거나 다른 프로그램이 사용 중입니다.";
inline constexpr const char* kCameraSizeFormat = "카메라가 %d x %d 크기의 영상을 지원하지 않습니다.";
inline constexpr const char* kCameraLostText = "카메라 연결이 끊어졌습니다.";

class CCameraCapture : public ICamFrameOwner {
 public:
  // One picture: width × height, bottom-up BGR, length width × height × 3.
  // Called on the reader's thread; copy what you keep and return.
  using FrameCallback = std::function<void(const uint8_t* picture, size_t length, int width, int height)>;

  explicit CCameraCapture(CaptureDeviceLister lister = ListV4l2Devices);
  ~CCameraCapture() override;
  CCameraCapture(const CCameraCapture&) = delete;
  CCameraCapture& operator=(const CCameraCapture&) = delete;

  // Set while the capture is closed.
  void SetFrameCallback(FrameCallback callback) { m_callback = std::move(callback); }

  // Opens device number `device` (1 the first, any other the second) at
  // width × height: the number of video capture devices when it opened, else
  // 0 with LastError.
  int Open(int width, int height, int device);
  // Opens the same device at another size: 1 at once when the size is the
  // same, 0 when the capture is closed or the size cannot be had (then the
  // capture is closed, with LastError).
  int Reopen(int width, int height);
  void Close();

  void ShowFrames() { m_show = true; }
  void HideFrames() { m_show = false; }
  bool IsShowingFrames() const { return m_show.load(); }

  // -1 when devices cannot be listed at all.
  int CountVideoDevices() const;
  // Empty when the last open worked and the camera still runs.
  std::string LastError() const;

  bool IsOpen() const { return m_input.IsOpen(); }
  int Width() const { return m_format.width; }
  int Height() const { return m_format.height; }
  bool IsYuy2() const { return m_format.pixels == ECapturePixels::kYuyv; }
  const std::string& DeviceName() const { return m_device.name; }
  // Frames read by the device, shown or not.
  std::uint64_t FramesRead() const { return m_input.FramesRead(); }

  // The sink's entry, on the reader's thread: one whole frame of the device.
  void OnFrame(const uint8_t* data, size_t length) override;

 private:
  int Fail(std::string reason);

  CaptureDeviceLister m_lister;
  FrameCallback m_callback;
  CCamFrameSink m_sink{this};
  CaptureDeviceInfo m_device;
  CaptureFrameFormat m_format;
  int m_deviceNumber = 1;
  std::vector<uint8_t> m_picture;  // the last converted frame, this camera's own
  std::atomic<bool> m_show{false};
  std::string m_error;
  CCaptureInput m_input;  // declared last: stopped before the members it feeds go
};
