#pragma once
// The webcams of the machine: the V4L2 nodes that libavdevice lists, in node
// order (/dev/video0 before /dev/video2 before /dev/video10), each with its
// card name and its formats and frame sizes in the device's order. A node
// that cannot capture video pictures itself (a webcam's metadata node, whose
// device_caps lack V4L2_CAP_VIDEO_CAPTURE) is left out. Nodes are opened
// without blocking, for queries only.
#include <optional>
#include <string>
#include <vector>

#include "platform/capture_device.h"

// Nothing when libavdevice has no video4linux2 input.
std::optional<std::vector<CaptureDeviceInfo>> ListV4l2Devices();

// Whether a /dev/video* node exists that this user may not open (the usual
// reason a plugged-in camera is missing from the list).
bool V4l2NodeDenied();
