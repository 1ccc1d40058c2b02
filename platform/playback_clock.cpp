/*
 * Keeps the presentation position as a base plus steady-clock time elapsed since Run, all under
 * one mutex. Each change bumps a generation counter and notifies the condition variable, which is
 * how a waiter in WaitUntil learns to recompute its deadline or to wake from a pause.
 */
#include "platform/playback_clock.h"

namespace {
std::int64_t UnitsBetween(std::chrono::steady_clock::time_point from,
                          std::chrono::steady_clock::time_point to) {
  // Converts to 100 ns units: 1.5 ms elapsed (1500000 ns) gives 15000.
  return std::chrono::duration_cast<std::chrono::nanoseconds>(to - from).count() / 100;
}
}  // namespace

std::int64_t CPlaybackClock::PositionLocked(TimePoint now) const {
  return m_running ? m_base + UnitsBetween(m_runStart, now) : m_base;
}

void CPlaybackClock::SetPosition(std::int64_t position) {
  {
    std::lock_guard lock(m_mutex);
    m_running = false;
    m_base = position;
    ++m_generation;
  }
  m_changed.notify_all();
}

void CPlaybackClock::Run() {
  {
    std::lock_guard lock(m_mutex);
    if (m_running) return;
    m_running = true;
    m_runStart = std::chrono::steady_clock::now();
    ++m_generation;
  }
  m_changed.notify_all();
}

void CPlaybackClock::Pause() {
  {
    std::lock_guard lock(m_mutex);
    if (!m_running) return;
    // The elapsed run time is folded into m_base so the position stays frozen while paused.
    m_base = PositionLocked(std::chrono::steady_clock::now());
    m_running = false;
    ++m_generation;
  }
  m_changed.notify_all();
}

bool CPlaybackClock::IsRunning() const {
  std::lock_guard lock(m_mutex);
  return m_running;
}

std::int64_t CPlaybackClock::Position() const {
  std::lock_guard lock(m_mutex);
  return PositionLocked(std::chrono::steady_clock::now());
}

bool CPlaybackClock::WaitUntil(std::int64_t position, std::stop_token stop) {
  std::unique_lock lock(m_mutex);
  while (!stop.stop_requested()) {
    const auto now = std::chrono::steady_clock::now();
    const std::int64_t current = PositionLocked(now);
    if (current >= position) return true;
    const std::uint64_t generation = m_generation;
    const auto changed = [&] { return m_generation != generation; };
    if (m_running) {
      // The deadline comes from the remaining distance, e.g. 20000 units ahead means 2 ms; the
      // loop checks again after waking because the clock may have been moved or paused.
      const auto deadline = now + std::chrono::nanoseconds((position - current) * 100);
      m_changed.wait_until(lock, stop, deadline, changed);
    } else {
      // Paused: sleep until someone moves or resumes the clock.
      m_changed.wait(lock, stop, changed);
    }
  }
  return false;
}
