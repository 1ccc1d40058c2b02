/*
 * Polls every 20 ms for an active modal widget holding a push button of that object name. When
 * found, it stores the title, stops the timer and schedules its deletion before clicking, so the
 * click happens only once.
 */
#include "tests/support/modal_dialog.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

void PressButtonWhenModal(const char* buttonName, std::string* title) {
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, [timer, buttonName, title] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    if (auto* button = modal->findChild<QPushButton*>(QString::fromLatin1(buttonName))) {
      if (title != nullptr) *title = modal->windowTitle().toStdString();
      timer->stop();
      timer->deleteLater();
      button->click();
    }
  });
  timer->start(20);
}
