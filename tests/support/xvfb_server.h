#pragma once
// A private X server for tests that need a screen: Xvfb on a display number
// it picks itself, stopped with the object; and a plain window of one colour
// on such a server.
#include <QColor>
#include <QRect>

#include <string>
#include <sys/types.h>

struct xcb_connection_t;

class CXvfbServer {
 public:
  // Starts Xvfb with one 24-bit screen of width × height and a black root
  // window; Running() tells
  // whether it answered within a few seconds.
  explicit CXvfbServer(int width = 1024, int height = 768);
  ~CXvfbServer();
  CXvfbServer(const CXvfbServer&) = delete;
  CXvfbServer& operator=(const CXvfbServer&) = delete;

  // Whether an Xvfb program is installed.
  static bool Installed();
  bool Running() const { return !m_display.empty(); }
  // ":N"
  const std::string& Display() const { return m_display; }

 private:
  void Stop();

  pid_t m_pid = -1;
  std::string m_display;
};

class CXColorWindow {
 public:
  // A borderless window of one colour at rect (screen coordinates) on the
  // display, mapped above the others; Shown() once the screen shows it.
  CXColorWindow(const std::string& display, const QRect& rect, QColor color);
  ~CXColorWindow();
  CXColorWindow(const CXColorWindow&) = delete;
  CXColorWindow& operator=(const CXColorWindow&) = delete;

  bool Shown() const { return m_shown; }

 private:
  xcb_connection_t* m_connection = nullptr;
  unsigned m_window = 0;
  bool m_shown = false;
};
