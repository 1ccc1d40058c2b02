/*
 * Stores each CUserMessageEvent delivered to the object, in arrival order. Recorded messages print
 * relative to WM_USER in test failure messages.
 */
#include "tests/support/user_message_recorder.h"

#include "platform/user_messages.h"

std::ostream& operator<<(std::ostream& out, const RecordedMessage& message) {
  return out << "WM_USER+" << message.message - WM_USER << "(" << message.wParam << ", " << message.lParam << ")";
}

void CUserMessageRecorder::customEvent(QEvent* event) {
  // Custom events of any other type are ignored and not recorded.
  if (event->type() != CUserMessageEvent::Type()) return;
  const auto* message = static_cast<const CUserMessageEvent*>(event);
  m_messages.push_back({message->Message(), message->WParam(), message->LParam()});
}
