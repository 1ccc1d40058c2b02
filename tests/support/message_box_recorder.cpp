/*
 * The constructor swaps in a handler that records each request under the mutex and pops scripted
 * answers. The destructor puts the previous handler back, so boxes are recorded only while the
 * recorder lives.
 */
#include "tests/support/message_box_recorder.h"

CMessageBoxRecorder::CMessageBoxRecorder(std::deque<int> answers) : m_answers(std::move(answers)) {
  m_previous = SetMessageBoxHandler([this](const MessageBoxRequest& request) {
    std::lock_guard lock(m_mutex);
    m_boxes.push_back(request);
    if (m_answers.empty()) return DefaultMessageBoxAnswer(request.style);
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
  });
}

CMessageBoxRecorder::~CMessageBoxRecorder() { SetMessageBoxHandler(std::move(m_previous)); }

std::vector<MessageBoxRequest> CMessageBoxRecorder::Boxes() const {
  std::lock_guard lock(m_mutex);
  return m_boxes;
}

void CMessageBoxRecorder::AddAnswer(int answer) {
  std::lock_guard lock(m_mutex);
  m_answers.push_back(answer);
}
