#pragma once
// An owner window for controls under test: records every user message
// (CUserMessageEvent) sent or posted to it.
#include <QObject>

#include <cstdint>
#include <ostream>
#include <vector>

struct RecordedMessage {
  int message;
  std::intptr_t wParam;
  std::intptr_t lParam;
  bool operator==(const RecordedMessage&) const = default;
};
std::ostream& operator<<(std::ostream& out, const RecordedMessage& message);

class CUserMessageRecorder : public QObject {
 public:
  const std::vector<RecordedMessage>& Messages() const { return m_messages; }
  void Clear() { m_messages.clear(); }

 protected:
  void customEvent(QEvent* event) override;

 private:
  std::vector<RecordedMessage> m_messages;
};
