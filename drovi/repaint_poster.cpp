/*
 * Coalesces repaint requests from any thread into one queued window update, ignoring further
 * requests until that update runs.
 */
#include "drovi/repaint_poster.h"

#include <QMetaObject>
#include <QWidget>

void CRepaintPoster::Post() {
  if (m_queued.exchange(true)) return;
  QMetaObject::invokeMethod(
      m_window,
      [this] {
        m_queued = false;
        m_window->update();
      },
      Qt::QueuedConnection);
}
