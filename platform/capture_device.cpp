/*
 * Makes lavfi cameras (YUYV at 320 × 240 and 640 × 480 unless capabilities are given), the graph
 * string the capture input opens for one, and a lister that returns one fixed device list on every
 * call.
 */
#include "platform/capture_device.h"

#include <algorithm>
#include <utility>

CaptureDeviceInfo LavfiCaptureDevice(std::string name, std::string source,
                                     std::vector<CaptureCapability> capabilities) {
  if (capabilities.empty()) {
    capabilities = {CaptureCapability::Discrete(kPixelYuyv, 320, 240),
                    CaptureCapability::Discrete(kPixelYuyv, 640, 480)};
  }
  return {CaptureDeviceInfo::EKind::kLavfi, std::move(source), std::move(name), std::move(capabilities)};
}

std::string LavfiGraph(const std::string& source, const CaptureFrameFormat& format) {
  // The size belongs to the source filter, the first of the chain.
  const size_t end = std::min(source.find(','), source.size());
  const std::string first = source.substr(0, end);
  // A first filter without options takes '=' before size, one with options ':'; for
  // "testsrc=rate=25,hflip" at 640 × 480 YUYV the graph is
  // "testsrc=rate=25:size=640x480,hflip,format=yuyv422".
  const char separator = first.find('=') == std::string::npos ? '=' : ':';
  return first + separator + "size=" + std::to_string(format.width) + "x" + std::to_string(format.height) +
         source.substr(end) + ",format=" + format.FfmpegPixelName();
}

CaptureDeviceLister FixedCaptureDevices(std::vector<CaptureDeviceInfo> devices) {
  return [devices = std::move(devices)] { return std::optional(devices); };
}
