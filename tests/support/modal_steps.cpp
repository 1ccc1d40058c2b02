/*
 * Polls every 20 ms until any modal widget is active, then stops the timer before running the
 * steps, so they run only once.
 */
#include "tests/support/modal_steps.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

void RunWhenModal(std::function<void(QWidget* dialog)> steps) {
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, [timer, steps = std::move(steps)] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    timer->stop();
    timer->deleteLater();
    steps(modal);
  });
  timer->start(20);
}
