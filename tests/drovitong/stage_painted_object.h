#pragma once
// A picture object whose picture the test paints, for the stage tests.
// PictureFor goes through the base, so the object takes the placement's
// volume as every kind does, and counts its calls.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "drovitong/timeline/timeline_object.h"

using Pixel = std::array<std::uint8_t, 3>;  // blue, green, red

class CPaintedObject : public CTimelineObject {
 public:
  CPaintedObject(int width, int height) : CTimelineObject(kTimelinePicture) { AllocatePicture(width, height); }
  // The pixel at column x, row y counted from the top.
  void Set(int x, int y, Pixel pixel) {
    std::copy(pixel.begin(), pixel.end(), m_picture.begin() + static_cast<std::ptrdiff_t>(Offset(x, y)));
  }
  Pixel Get(int x, int y) const {
    const std::size_t at = Offset(x, y);
    return {m_picture[at], m_picture[at + 1], m_picture[at + 2]};
  }
  CPictureLease PictureFor(const CActionNode& node, EPictureRoad road) override {
    CTimelineObject::PictureFor(node, road);
    ++pictures;
    return LeasePicture(std::unique_lock(m_pictureMutex));
  }
  std::atomic<int> pictures{0};

 private:
  std::size_t Offset(int x, int y) const {
    return (static_cast<std::size_t>(m_pictureHeader.height - 1 - y) * m_pictureHeader.width + x) * 3;
  }
};

// Pixel (x, y) of picture `id`: blue = id, green = 16 × y + x + 1, red = 200;
// never pure black and never equal between pictures or positions.
inline Pixel Coded(int id, int x, int y) { return {std::uint8_t(id), std::uint8_t(16 * y + x + 1), 200}; }

inline std::unique_ptr<CPaintedObject> CodedPicture(int id, int width = 4, int height = 3) {
  auto object = std::make_unique<CPaintedObject>(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) object->Set(x, y, Coded(id, x, y));
  return object;
}

inline std::unique_ptr<CPaintedObject> SolidPicture(Pixel pixel, int width = 4, int height = 3) {
  auto object = std::make_unique<CPaintedObject>(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) object->Set(x, y, pixel);
  return object;
}
