#pragma once
// A manual-reset event: one side sets it, the other waits for it. Waits end on
// the caller's stop token or a timeout as well, never only on the event.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>

class CSyncEvent {
 public:
  void Set() {
    {
      std::lock_guard lock(m_mutex);
      m_set = true;
    }
    m_changed.notify_all();
  }

  void Reset() {
    std::lock_guard lock(m_mutex);
    m_set = false;
  }

  bool IsSet() const {
    std::lock_guard lock(m_mutex);
    return m_set;
  }

  // True when the event was set; false when stopped first.
  bool Wait(std::stop_token stop = {}) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait(lock, stop, [&] { return m_set; });
  }

  // True when the event was set within the timeout.
  template <typename Rep, typename Period>
  bool WaitFor(std::chrono::duration<Rep, Period> timeout, std::stop_token stop = {}) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, stop, timeout, [&] { return m_set; });
  }

 private:
  mutable std::mutex m_mutex;
  std::condition_variable_any m_changed;
  bool m_set = false;
};
