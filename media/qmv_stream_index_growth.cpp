#include "media/qmv_stream_index_growth.h"

void CQmvIndexGrowth::Notify() {
  // Taking the lock orders this wake-up after a waiter's last look at its
  // condition, so none is lost.
  { std::lock_guard lock(m_mutex); }
  m_changed.notify_all();
}

bool CQmvIndexGrowth::WaitUntil(const std::function<bool()>& ready, std::stop_token stop) {
  std::unique_lock lock(m_mutex);
  return m_changed.wait(lock, stop, ready);
}
