#pragma once
// Replaces the message-box service for a test: records every box and answers
// from a script (then with the default answer).
#include <deque>
#include <mutex>
#include <vector>

#include "platform/message_box.h"

class CMessageBoxRecorder {
 public:
  explicit CMessageBoxRecorder(std::deque<int> answers = {});
  ~CMessageBoxRecorder();
  CMessageBoxRecorder(const CMessageBoxRecorder&) = delete;
  CMessageBoxRecorder& operator=(const CMessageBoxRecorder&) = delete;

  std::vector<MessageBoxRequest> Boxes() const;
  void AddAnswer(int answer);

 private:
  mutable std::mutex m_mutex;
  std::deque<int> m_answers;
  std::vector<MessageBoxRequest> m_boxes;
  MessageBoxHandler m_previous;
};
