/*
 * Posts user messages as heap-allocated events of one lazily registered type, which Qt's event
 * queue then owns.
 */
#include "platform/user_messages.h"

#include <QCoreApplication>

CUserMessageEvent::CUserMessageEvent(int message, std::intptr_t wParam, std::intptr_t lParam)
    : QEvent(Type()), m_message(message), m_wParam(wParam), m_lParam(lParam) {}

QEvent::Type CUserMessageEvent::Type() {
  // Registered once; all messages share this type and are told apart by Message().
  static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

void PostUserMessage(QObject* receiver, int message, std::intptr_t wParam, std::intptr_t lParam) {
  if (receiver == nullptr) return;
  QCoreApplication::postEvent(receiver, new CUserMessageEvent(message, wParam, lParam));
}
