/*
 * Wraps the message in a CUserMessageEvent and delivers it through QCoreApplication::sendEvent, so
 * the receiver handles it before this returns.
 */
#include "widgets/send_user_message.h"

#include <QCoreApplication>

#include "platform/user_messages.h"

void SendUserMessage(QObject* receiver, int message, std::intptr_t wParam, std::intptr_t lParam) {
  if (receiver == nullptr) return;
  CUserMessageEvent event(message, wParam, lParam);
  QCoreApplication::sendEvent(receiver, &event);
}
