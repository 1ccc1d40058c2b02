#pragma once
// CX11ScreenGrabber: screen grabs from an X server (an X11 session or
// XWayland) through a connection of its own, so it never touches the
// toolkit's connection and may run on any thread.
#include <mutex>
#include <string>

#include "drovi/whiteboard/screen_grabber.h"

struct xcb_connection_t;

class CX11ScreenGrabber : public IScreenGrabber {
 public:
  // Connects to the named display ("" for $DISPLAY) on the first grab.
  explicit CX11ScreenGrabber(std::string displayName = {});
  ~CX11ScreenGrabber() override;
  CX11ScreenGrabber(const CX11ScreenGrabber&) = delete;
  CX11ScreenGrabber& operator=(const CX11ScreenGrabber&) = delete;

  bool Grab(const QRect& area, QImage& out) override;
  // Whether an X server answers (connects when not yet connected).
  bool Available();

 private:
  bool ConnectLocked();
  void DisconnectLocked();

  std::mutex m_mutex;
  std::string m_displayName;
  xcb_connection_t* m_connection = nullptr;
  unsigned m_root = 0;
  int m_screenWidth = 0;
  int m_screenHeight = 0;
  int m_depth = 0;
  int m_bitsPerPixel = 0;
  int m_scanlinePad = 0;
  bool m_msbFirst = false;
  unsigned m_redMask = 0;
  unsigned m_greenMask = 0;
  unsigned m_blueMask = 0;
};
