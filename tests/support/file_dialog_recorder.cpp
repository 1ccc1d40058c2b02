#include "tests/support/file_dialog_recorder.h"

CFileDialogRecorder::CFileDialogRecorder(std::deque<std::optional<std::string>> answers)
    : m_answers(std::move(answers)) {
  m_previous = SetFileDialogHandler([this](const FileDialogRequest& request) -> std::optional<std::string> {
    std::lock_guard lock(m_mutex);
    m_requests.push_back(request);
    if (m_answers.empty()) return std::nullopt;
    std::optional<std::string> answer = std::move(m_answers.front());
    m_answers.pop_front();
    return answer;
  });
}

CFileDialogRecorder::~CFileDialogRecorder() { SetFileDialogHandler(std::move(m_previous)); }

std::vector<FileDialogRequest> CFileDialogRecorder::Requests() const {
  std::lock_guard lock(m_mutex);
  return m_requests;
}

void CFileDialogRecorder::AddAnswer(std::optional<std::string> answer) {
  std::lock_guard lock(m_mutex);
  m_answers.push_back(std::move(answer));
}
