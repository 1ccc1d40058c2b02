/*
 * Replaces the file, colour and font dialog handlers for the recorder's lifetime with scripted
 * answers taken from queues, recording each request. The destructor restores the previous
 * handlers. One mutex guards all six queues and lists, whichever thread calls a handler.
 */
#include "tests/support/file_dialog_recorder.h"

namespace {

// The next answer of a script, recording the request; cancel when it ran out.
template <typename Answer, typename Request>
std::optional<Answer> NextAnswer(std::deque<std::optional<Answer>>& answers, std::vector<Request>& requests,
                                 const Request& request) {
  // The request is recorded even when no answer is left, so Requests also lists dialogs that were
  // cancelled.
  requests.push_back(request);
  // An empty queue answers nullopt, which is a cancel. A queued nullopt cancels the same way.
  if (answers.empty()) return std::nullopt;
  std::optional<Answer> answer = std::move(answers.front());
  answers.pop_front();
  return answer;
}

}  // namespace

CFileDialogRecorder::CFileDialogRecorder(std::deque<std::optional<std::string>> answers)
    : m_answers(std::move(answers)) {
  // The handlers capture this, so they are only valid while the recorder lives. The destructor
  // replaces them.
  m_previous = SetFileDialogHandler([this](const FileDialogRequest& request) -> std::optional<std::string> {
    std::lock_guard lock(m_mutex);
    return NextAnswer(m_answers, m_requests, request);
  });
  m_previousColor = SetColorDialogHandler([this](const QColor& initial) {
    std::lock_guard lock(m_mutex);
    return NextAnswer(m_colorAnswers, m_colorRequests, initial);
  });
  m_previousFont = SetFontDialogHandler([this](const QFont& initial) {
    std::lock_guard lock(m_mutex);
    return NextAnswer(m_fontAnswers, m_fontRequests, initial);
  });
}

CFileDialogRecorder::~CFileDialogRecorder() {
  SetFileDialogHandler(std::move(m_previous));
  SetColorDialogHandler(std::move(m_previousColor));
  SetFontDialogHandler(std::move(m_previousFont));
}

std::vector<FileDialogRequest> CFileDialogRecorder::Requests() const {
  std::lock_guard lock(m_mutex);
  return m_requests;
}

// Appended at the back, so it is used after every answer already queued.
void CFileDialogRecorder::AddAnswer(std::optional<std::string> answer) {
  std::lock_guard lock(m_mutex);
  m_answers.push_back(std::move(answer));
}

std::vector<QColor> CFileDialogRecorder::ColorRequests() const {
  std::lock_guard lock(m_mutex);
  return m_colorRequests;
}

std::vector<QFont> CFileDialogRecorder::FontRequests() const {
  std::lock_guard lock(m_mutex);
  return m_fontRequests;
}

void CFileDialogRecorder::AddColorAnswer(std::optional<QColor> answer) {
  std::lock_guard lock(m_mutex);
  m_colorAnswers.push_back(std::move(answer));
}

void CFileDialogRecorder::AddFontAnswer(std::optional<QFont> answer) {
  std::lock_guard lock(m_mutex);
  m_fontAnswers.push_back(std::move(answer));
}
