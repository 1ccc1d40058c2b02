/*
 * Shared between the downloader and the walking thread: a byte count that only grows, an end state
 * that is set once, and one condition variable that every change wakes so WaitForMoreThan can
 * sleep instead of polling.
 */
#include "media/qmv_stream_download_progress.h"

void CDownloadProgress::SetBytes(std::uint64_t bytes) {
  {
    std::lock_guard lock(m_mutex);
    // A count that does not grow is dropped without waking anyone.
    if (bytes <= m_bytes) return;
    m_bytes = bytes;
  }
  m_changed.notify_all();
}

void CDownloadProgress::End(State state, const std::string& text) {
  {
    std::lock_guard lock(m_mutex);
    // Only the first end counts; later Complete, Fail or Stop calls change nothing.
    if (m_state != State::kRunning) return;
    m_state = state;
    m_failure = text;
  }
  m_changed.notify_all();
}

void CDownloadProgress::Complete() { End(State::kComplete, {}); }
void CDownloadProgress::Fail(const std::string& text) { End(State::kFailed, text); }
void CDownloadProgress::Stop() { End(State::kStopped, {}); }

std::uint64_t CDownloadProgress::Bytes() const {
  std::lock_guard lock(m_mutex);
  return m_bytes;
}

CDownloadProgress::State CDownloadProgress::CurrentState() const {
  std::lock_guard lock(m_mutex);
  return m_state;
}

std::string CDownloadProgress::FailureText() const {
  std::lock_guard lock(m_mutex);
  return m_failure;
}

bool CDownloadProgress::WaitForMoreThan(std::uint64_t n, std::stop_token stop) {
  std::unique_lock lock(m_mutex);
  // The result is read under the lock, so an end or a stop request with no new bytes gives false.
  m_changed.wait(lock, stop, [&] { return m_bytes > n || m_state != State::kRunning; });
  return m_bytes > n;
}
