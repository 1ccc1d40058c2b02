/*
 * Lists capture devices through libavdevice's video4linux2 input, then opens each listed node
 * itself to keep only nodes that capture pictures and to read their formats and frame sizes with
 * V4L2 ioctls. The result is sorted by the number in /dev/videoN. V4l2NodeDenied scans /dev
 * separately, checking access without opening anything.
 */
#include "platform/v4l2_devices.h"

extern "C" {
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
}

#include <dirent.h>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

constexpr const char* kNodePrefix = "/dev/video";

void RegisterDevices() {
  static std::once_flag once;
  std::call_once(once, [] { avdevice_register_all(); });
}

// Repeats the call when a signal interrupts it.
int Ioctl(int fd, unsigned long request, void* argument) {
  int result;
  do {
    result = ioctl(fd, request, argument);
  } while (result < 0 && errno == EINTR);
  return result;
}

// The number of /dev/videoN, INT_MAX for any other name (listed last).
int NodeNumber(const std::string& path) {
  // "/dev/video10" gives 10; "/dev/video" (no digits) and "/dev/video1x" (trailing text) give
  // INT_MAX, and the cap at INT_MAX - 1 keeps INT_MAX for such names.
  if (path.rfind(kNodePrefix, 0) != 0) return INT_MAX;
  const char* digits = path.c_str() + std::strlen(kNodePrefix);
  char* end = nullptr;
  const long number = std::strtol(digits, &end, 10);
  if (end == digits || *end != '\0' || number < 0 || number > INT_MAX - 1) return INT_MAX;
  return static_cast<int>(number);
}

class CNode {
 public:
  // A node that fails to open keeps -1 and is skipped by ListV4l2Devices; copying is deleted so
  // the descriptor is closed once.
  explicit CNode(const std::string& path) : m_fd(open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC)) {}
  ~CNode() {
    if (m_fd >= 0) close(m_fd);
  }
  CNode(const CNode&) = delete;
  CNode& operator=(const CNode&) = delete;
  int Fd() const { return m_fd; }

 private:
  int m_fd;
};

// Whether the node itself captures pictures: its own device_caps where the
// driver reports them, the whole device's capabilities otherwise.
bool CapturesVideo(int fd) {
  v4l2_capability capability{};
  if (Ioctl(fd, VIDIOC_QUERYCAP, &capability) < 0) return false;
  const uint32_t caps = (capability.capabilities & V4L2_CAP_DEVICE_CAPS) != 0 ? capability.device_caps
                                                                             : capability.capabilities;
  return (caps & V4L2_CAP_VIDEO_CAPTURE) != 0;
}

// Each discrete size is added, and enumeration goes on until the ioctl fails at the list's end. A
// stepwise or continuous answer describes all sizes as one range, so it is added once and ends the
// loop; continuous gets step 1, and a zero step is raised to 1.
void AddSizes(int fd, uint32_t pixelFormat, std::vector<CaptureCapability>& out) {
  for (uint32_t index = 0;; ++index) {
    v4l2_frmsizeenum size{};
    size.index = index;
    size.pixel_format = pixelFormat;
    if (Ioctl(fd, VIDIOC_ENUM_FRAMESIZES, &size) < 0) return;
    if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
      out.push_back(CaptureCapability::Discrete(pixelFormat, static_cast<int>(size.discrete.width),
                                                static_cast<int>(size.discrete.height)));
      continue;
    }
    // Stepwise and continuous sizes are one range each.
    const v4l2_frmsize_stepwise& range = size.stepwise;
    const bool continuous = size.type == V4L2_FRMSIZE_TYPE_CONTINUOUS;
    out.push_back({pixelFormat, static_cast<int>(range.min_width), static_cast<int>(range.max_width),
                   continuous ? 1 : static_cast<int>(std::max(1u, range.step_width)),
                   static_cast<int>(range.min_height), static_cast<int>(range.max_height),
                   continuous ? 1 : static_cast<int>(std::max(1u, range.step_height))});
    return;
  }
}

std::vector<CaptureCapability> Capabilities(int fd) {
  std::vector<CaptureCapability> capabilities;
  for (uint32_t index = 0;; ++index) {
    v4l2_fmtdesc format{};
    format.index = index;
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // The index runs until the driver refuses it, which ends the format list.
    if (Ioctl(fd, VIDIOC_ENUM_FMT, &format) < 0) break;
    AddSizes(fd, format.pixelformat, capabilities);
  }
  return capabilities;
}

}  // namespace

std::optional<std::vector<CaptureDeviceInfo>> ListV4l2Devices() {
  RegisterDevices();
  const AVInputFormat* input = av_find_input_format("video4linux2");
  if (input == nullptr) return std::nullopt;

  std::vector<CaptureDeviceInfo> devices;
  AVDeviceInfoList* list = nullptr;
  // A failed listing gives an empty vector, not nothing: only a missing video4linux2 input returns
  // nullopt.
  if (avdevice_list_input_sources(input, nullptr, nullptr, &list) >= 0 && list != nullptr) {
    for (int i = 0; i < list->nb_devices; ++i) {
      const AVDeviceInfo* found = list->devices[i];
      if (found == nullptr || found->device_name == nullptr) continue;
      CaptureDeviceInfo device;
      device.path = found->device_name;
      device.name = found->device_description ? found->device_description : device.path;
      CNode node(device.path);
      if (node.Fd() < 0 || !CapturesVideo(node.Fd())) continue;
      device.capabilities = Capabilities(node.Fd());
      devices.push_back(std::move(device));
    }
  }
  avdevice_free_list_devices(&list);
  // stable_sort keeps libavdevice's order among names of equal number, such as all paths that are
  // not /dev/videoN.
  std::stable_sort(devices.begin(), devices.end(), [](const CaptureDeviceInfo& a, const CaptureDeviceInfo& b) {
    return NodeNumber(a.path) < NodeNumber(b.path);
  });
  return devices;
}

bool V4l2NodeDenied() {
  DIR* dev = opendir("/dev");
  if (dev == nullptr) return false;
  bool denied = false;
  while (const dirent* entry = readdir(dev)) {
    const std::string path = std::string("/dev/") + entry->d_name;
    if (NodeNumber(path) == INT_MAX) continue;
    // Only permission errors count; a node that vanished (ENOENT) does not, and the scan stops at
    // the first denied node.
    if (access(path.c_str(), R_OK | W_OK) != 0 && (errno == EACCES || errno == EPERM)) {
      denied = true;
      break;
    }
  }
  closedir(dev);
  return denied;
}
