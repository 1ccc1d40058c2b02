#pragma once
// IScreenGrabber: copies an area of the screen into a picture. Safe to call
// from any thread (the lecture engine's video thread grabs each frame).
#include <QImage>
#include <QRect>

class IScreenGrabber {
 public:
  virtual ~IScreenGrabber() = default;
  // out becomes an RGB32 picture of area's size holding what the screen
  // shows there (black where the area leaves the screen). False, with out
  // black, when the screen cannot be read.
  virtual bool Grab(const QRect& area, QImage& out) = 0;
};
