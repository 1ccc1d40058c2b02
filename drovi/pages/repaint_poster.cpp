/*
 * The first Post sets m_queued and queues a repaint; later calls return until the UI thread clears
 * the flag, just before update.
 */
#include "drovi/pages/repaint_poster.h"

#include <QMetaObject>
#include <QWidget>

#include "platform/queued_hand_over.h"

void CRepaintPoster::Post() {
  if (m_queued.exchange(true)) return;
  QMetaObject::invokeMethod(
      m_window,
      [this, handOver = CQueuedHandOver()] {
        handOver.Arrived();
        m_queued = false;
        m_window->update();
      },
      Qt::QueuedConnection);
}
