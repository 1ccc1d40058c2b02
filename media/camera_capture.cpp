/*
 * Open lists devices, picks a device and format, sizes the picture buffer, then starts the input
 * with the sink. From then on the reader thread calls OnFrame, which converts each whole frame
 * into the buffer and passes it to the callback. Every failure goes through Fail, which closes
 * before storing the reason, so the reason outlives the Close.
 */
#include "media/camera_capture.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "media/yuy2_converter.h"

namespace {

// snprintf cuts any text longer than 159 bytes and always ends it with a terminator.
std::string SizeText(int width, int height) {
  char text[160];
  std::snprintf(text, sizeof text, kCameraSizeFormat, width, height);
  return text;
}

// Top-down 24-bit rows to bottom-up BGR rows; swap exchanges red and blue.
void FlipRgbRows(const uint8_t* source, uint8_t* destination, int width, int height, bool swap) {
  // Rows have no padding here: width 640 gives 1920 bytes. Source row r goes to destination row
  // height-1-r, so for height 480 row 0 lands in row 479.
  const size_t row = static_cast<size_t>(width) * 3;
  for (int r = 0; r < height; ++r) {
    const uint8_t* in = source + static_cast<size_t>(r) * row;
    uint8_t* out = destination + static_cast<size_t>(height - 1 - r) * row;
    if (!swap) {
      std::memcpy(out, in, row);
      continue;
    }
    for (int x = 0; x < width; ++x, in += 3, out += 3) {
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
    }
  }
}

}  // namespace

CCameraCapture::CCameraCapture(CaptureDeviceLister lister) : m_lister(std::move(lister)) {}

CCameraCapture::~CCameraCapture() { Close(); }

int CCameraCapture::Fail(std::string reason) {
  Close();
  m_error = std::move(reason);
  return 0;
}

int CCameraCapture::Open(int width, int height, int device) {
  Close();
  m_deviceNumber = device;
  m_error.clear();
  // A missing lister or a failed listing counts as zero devices.
  const std::optional<std::vector<CaptureDeviceInfo>> devices = m_lister ? m_lister() : std::nullopt;
  const size_t count = devices ? devices->size() : 0;
  const int index = ChooseCaptureDevice(count, device);
  // The denied text is chosen only when there are no devices at all and V4l2NodeDenied reports
  // true; every other miss gives the missing text.
  if (index < 0) return Fail(count == 0 && V4l2NodeDenied() ? kCameraDeniedText : kCameraMissingText);
  const CaptureDeviceInfo& chosen = (*devices)[static_cast<size_t>(index)];

  const CaptureFormatDecision decision = ChooseCaptureFormat(chosen.capabilities, width, height);
  if (decision.result != EFormatChoice::kChosen) return Fail(SizeText(width, height));

  m_device = chosen;
  m_format = decision.format;
  // The buffer is sized and zeroed before Start, so the first frame already has a buffer of the
  // right size to convert into.
  m_picture.assign(Rgb24FrameBytes(width, height), 0);
  CCaptureInput::EOpenError error = CCaptureInput::EOpenError::kNone;
  if (!m_input.Start(m_device, m_format, &m_sink, &error)) {
    switch (error) {
      case CCaptureInput::EOpenError::kGone: return Fail(kCameraMissingText);
      case CCaptureInput::EOpenError::kWrongFormat: return Fail(SizeText(width, height));
      default: return Fail(kCameraDeniedText);
    }
  }
  // The count is at least 1 here, since a valid index was found in the list.
  return static_cast<int>(count);
}

int CCameraCapture::Reopen(int width, int height) {
  if (!IsOpen()) return 0;
  // The same size returns 1 without restarting anything; any other size reopens the remembered
  // device number.
  if (width == m_format.width && height == m_format.height) return 1;
  return Open(width, height, m_deviceNumber) > 0 ? 1 : 0;
}

void CCameraCapture::Close() {
  m_input.Stop();  // joins the reader: nothing below is in use any more
  std::vector<uint8_t>().swap(m_picture);
}

int CCameraCapture::CountVideoDevices() const {
  const std::optional<std::vector<CaptureDeviceInfo>> devices = m_lister ? m_lister() : std::nullopt;
  return devices ? static_cast<int>(devices->size()) : -1;
}

std::string CCameraCapture::LastError() const {
  if (m_error.empty() && m_input.Lost()) return kCameraLostText;
  return m_error;
}

void CCameraCapture::OnFrame(const uint8_t* data, size_t length) {
  // A frame whose length differs from the chosen format's frame size is dropped, and so is any
  // frame arriving after Close emptied the picture.
  if (data == nullptr || length != m_format.FrameBytes() || m_picture.empty()) return;
  const int width = m_format.width;
  const int height = m_format.height;
  switch (m_format.pixels) {
    case ECapturePixels::kYuyv: ConvertYuy2ToRgb24(data, m_picture.data(), width, height); break;
    case ECapturePixels::kBgr24: FlipRgbRows(data, m_picture.data(), width, height, false); break;
    case ECapturePixels::kRgb24: FlipRgbRows(data, m_picture.data(), width, height, true); break;
  }
  if (m_show && m_callback) m_callback(m_picture.data(), m_picture.size(), width, height);
}
