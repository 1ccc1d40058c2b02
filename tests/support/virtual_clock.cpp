/*
 * Changes virtual time only under m_mutex and notifies m_changed after each change, so sleepers
 * and WaitUntilMs re-check. AdvanceMs holds m_advancing while it repeatedly picks the earliest due
 * timer, moves time to it, reschedules it, and runs its callback with m_mutex released. The
 * recursive mutex lets a callback advance time again on the same thread.
 */
#include "tests/support/virtual_clock.h"

#include <chrono>

std::int64_t CVirtualClock::NowMs() {
  std::lock_guard lock(m_mutex);
  return m_now;
}

void CVirtualClock::SleepMs(std::int64_t ms, std::stop_token stop) {
  {
    std::unique_lock lock(m_mutex);
    // Returns without moving time when stop is requested first; with now 1000 and limit 1200, a
    // 200 ms sleep passes and a 250 ms sleep waits.
    if (!m_changed.wait(lock, stop, [&] { return m_now + ms <= m_limit; })) return;
  }
  AdvanceMs(ms);
}

void CVirtualClock::AdvanceMs(std::int64_t ms) {
  std::lock_guard advancing(m_advancing);
  std::int64_t target;
  {
    std::lock_guard lock(m_mutex);
    // The target is fixed at the start and negative ms counts as 0, so timers due by the target
    // run even when a callback adds them.
    target = m_now + (ms > 0 ? ms : 0);
  }
  for (;;) {
    std::function<void(std::int64_t)> fn;
    std::int64_t at = 0;
    {
      std::lock_guard lock(m_mutex);
      Timer* due = nullptr;
      for (Timer& timer : m_timers) {
        // The earliest nextMs wins; on a tie the strict < keeps the timer added first.
        if (timer.nextMs <= target && (due == nullptr || timer.nextMs < due->nextMs)) due = &timer;
      }
      if (due == nullptr) {
        m_now = target;
        break;
      }
      at = due->nextMs;
      // A timer that was due in the past runs late without moving time backwards.
      if (at > m_now) m_now = at;
      // A timer first at 0 with period 250, advanced by 600, runs at 0, 250 and 500, then stops at
      // 750.
      due->nextMs += due->periodMs;
      fn = due->fn;
    }
    m_changed.notify_all();
    // The callback runs outside m_mutex, so it can call NowMs or AddTimer.
    fn(at);
  }
  m_changed.notify_all();
}

void CVirtualClock::AddTimer(std::int64_t firstMs, std::int64_t periodMs, std::function<void(std::int64_t)> fn) {
  std::lock_guard lock(m_mutex);
  // A period of zero or less becomes 1, so each run moves nextMs forward and the loop in AdvanceMs
  // ends.
  m_timers.push_back({firstMs, periodMs > 0 ? periodMs : 1, std::move(fn)});
}

void CVirtualClock::SetLimitMs(std::int64_t limitMs) {
  {
    std::lock_guard lock(m_mutex);
    m_limit = limitMs;
  }
  m_changed.notify_all();
}

bool CVirtualClock::WaitUntilMs(std::int64_t timeMs, std::int64_t timeoutMs) {
  std::unique_lock lock(m_mutex);
  return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_now >= timeMs; });
}
