#pragma once
// Helpers of the board frame tests: reading the recorded frame and a grabber
// that "sees" one colour.
#include <QColor>
#include <QImage>

#include <cstdint>
#include <vector>

#include "drovi/whiteboard/board_model.h"
#include "drovi/whiteboard/screen_grabber.h"

// The colour at (x, y), y counted from the top, in a 640 × 480 bottom-up frame.
inline QColor FramePixel(const std::vector<uint8_t>& frame, int x, int y) {
  const size_t at = (static_cast<size_t>(kLectureFrameHeight - 1 - y) * kLectureFrameWidth + x) * 3;
  return QColor(frame[at + 2], frame[at + 1], frame[at]);
}

inline int CountFramePixels(const std::vector<uint8_t>& frame, QColor color) {
  int count = 0;
  for (int y = 0; y < kLectureFrameHeight; ++y)
    for (int x = 0; x < kLectureFrameWidth; ++x) count += FramePixel(frame, x, y) == color;
  return count;
}

// A bottom-up 24-bit picture of one colour, rows padded to four bytes.
inline std::vector<uint8_t> SolidPicture(int width, int height, QColor color) {
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  std::vector<uint8_t> bits(stride * static_cast<size_t>(height), 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* pixel = bits.data() + stride * static_cast<size_t>(y) + static_cast<size_t>(x) * 3;
      pixel[0] = static_cast<uint8_t>(color.blue());
      pixel[1] = static_cast<uint8_t>(color.green());
      pixel[2] = static_cast<uint8_t>(color.red());
    }
  return bits;
}

class CSolidGrabber : public IScreenGrabber {
 public:
  explicit CSolidGrabber(QColor color) : m_color(color) {}
  bool Grab(const QRect& area, QImage& out) override {
    out = QImage(area.size(), QImage::Format_RGB32);
    out.fill(m_color);
    return true;
  }

 private:
  QColor m_color;
};
