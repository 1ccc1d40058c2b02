/*
 * Runs one job body on a std::jthread and records how it ended. Start or Refuse each move the
 * state out of kIdle, and only from kIdle. Finish stores the reason first and then the state.
 * Cancel only raises the stop token that the body polls.
 */
#include "drovi/editing/job_thread.h"

#include <utility>

CJobThread::~CJobThread() {
  Cancel();
  Wait();
}

bool CJobThread::Start(Body body, EndedCallback ended) {
  if (m_state != EJobState::kIdle || !body) return false;
  m_state = EJobState::kRunning;
  m_thread = std::jthread([this, body = std::move(body), ended = std::move(ended)](std::stop_token stop) {
    Finish(body(stop));
    if (ended) ended();
  });
  return true;
}

void CJobThread::Refuse(std::string error) {
  if (m_state != EJobState::kIdle) return;
  Finish(JobResult{EJobState::kFailed, std::move(error)});
}

void CJobThread::Cancel() {
  if (m_thread.joinable()) m_thread.request_stop();
}

void CJobThread::Wait() {
  if (m_thread.joinable()) m_thread.join();
}

bool CJobThread::IsFinished() const {
  const EJobState state = m_state;
  return state == EJobState::kDone || state == EJobState::kFailed || state == EJobState::kCancelled;
}

bool CJobThread::IsCancelRequested() const { return m_thread.get_stop_token().stop_requested(); }

std::string CJobThread::ErrorText() const {
  std::lock_guard lock(m_mutex);
  return m_error;
}

void CJobThread::Finish(JobResult result) {
  {
    std::lock_guard lock(m_mutex);
    m_error = std::move(result.error);
  }
  // The reason is stored before the state. A thread that sees a finished state and then calls
  // ErrorText therefore finds the reason already set.
  m_state = result.state;
}
