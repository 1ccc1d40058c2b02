#pragma once
// Asks a window to repaint from any thread: the request is queued to the
// window's (UI) thread, and while one waits in the queue further requests are
// folded into it, so a camera at 30 frames a second never floods the queue.
// A request still queued when the window is gone is dropped by Qt.
#include <atomic>

class QWidget;

class CRepaintPoster {
 public:
  explicit CRepaintPoster(QWidget* window) : m_window(window) {}
  void Post();

 private:
  QWidget* m_window;
  std::atomic<bool> m_queued{false};
};
