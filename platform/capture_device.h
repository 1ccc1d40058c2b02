#pragma once
// A video capture device as the capture layer knows it: a V4L2 node, or a
// device-free camera made of an FFmpeg filter source (lavfi), which goes
// through exactly the same calls (listing, format choice, opening, reading).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/capture_format_choice.h"

struct CaptureDeviceInfo {
  enum class EKind { kV4l2, kLavfi };

  EKind kind = EKind::kV4l2;
  // The node ("/dev/video0"), or a lavfi filter chain whose first filter is
  // the source, without size and pixel format ("color=c=0x3060c0:rate=30",
  // "testsrc=rate=25"): the layer gives the source the chosen size and adds
  // the pixel format at the end.
  std::string path;
  std::string name;  // the card name
  // The formats and sizes in the device's order.
  std::vector<CaptureCapability> capabilities;
};

// A lavfi camera that lists YUYV at 320 × 240 and 640 × 480 unless other
// capabilities are given. Its frames are paced by their time stamps.
CaptureDeviceInfo LavfiCaptureDevice(std::string name, std::string source,
                                     std::vector<CaptureCapability> capabilities = {});

// The lavfi filter graph that gives source's frames at the format's size and
// pixel layout.
std::string LavfiGraph(const std::string& source, const CaptureFrameFormat& format);

// Lists the video capture devices in order; nothing when the system offers no
// way to enumerate them (then the device count is -1).
using CaptureDeviceLister = std::function<std::optional<std::vector<CaptureDeviceInfo>>()>;

// A lister that always gives these devices (lavfi cameras in place of webcams).
CaptureDeviceLister FixedCaptureDevices(std::vector<CaptureDeviceInfo> devices);
