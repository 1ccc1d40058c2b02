#pragma once
// The presentation clock of a playing graph: a position in 100 ns units that
// runs with the steady clock while playing and stands still while paused.
// Delivery threads wait on it until a unit is due; every wait ends at once
// when the clock is paused, resumed or moved, or when the thread is stopped.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stop_token>

class CPlaybackClock {
 public:
  // Paused at the position.
  void SetPosition(std::int64_t position);
  void Run();
  void Pause();
  bool IsRunning() const;
  std::int64_t Position() const;

  // Waits until the clock reaches the position (running or not); false when
  // stopped first.
  bool WaitUntil(std::int64_t position, std::stop_token stop);

 private:
  using TimePoint = std::chrono::steady_clock::time_point;
  std::int64_t PositionLocked(TimePoint now) const;

  mutable std::mutex m_mutex;
  std::condition_variable_any m_changed;
  bool m_running = false;
  std::int64_t m_base = 0;  // position at m_runStart (or while paused)
  TimePoint m_runStart{};
  std::uint64_t m_generation = 0;  // counts changes, to wake waiters
};
