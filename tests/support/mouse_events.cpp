/*
 * Builds each event by hand and delivers it synchronously with sendEvent, so the widget has
 * handled it on return. A move reports no changed button, only the held ones.
 */
#include "tests/support/mouse_events.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QWidget>

void SendMouseMove(QWidget* widget, QPoint pos, Qt::MouseButtons held) {
  QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, held, Qt::NoModifier,
                   QPointingDevice::primaryPointingDevice());
  QApplication::sendEvent(widget, &move);
}

void SendMouseLeave(QWidget* widget) {
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(widget, &leave);
}
