#pragma once
// Answers the whiteboard's text dialog: once it is up, types the text and
// presses "확인".
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

inline void AnswerTextWhenModal(const QString& text) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, timer, [timer, text] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    timer->stop();
    timer->deleteLater();
    modal->findChild<QPlainTextEdit*>()->setPlainText(text);
    modal->findChild<QPushButton*>(QStringLiteral("ok"))->click();
  });
  timer->start(10);
}
