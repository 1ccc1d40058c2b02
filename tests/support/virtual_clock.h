#pragma once
// A clock for tests of paced code. Virtual time stands still until a thread
// moves it: SleepMs moves it by the time asked (so a paced loop runs as fast
// as the machine allows and sees exactly the times it would see in real
// life), AdvanceMs moves it from outside (a producer that stalls, a test
// step). Timers run at their virtual times, in time order, on the thread that
// moves the clock past them, before that thread goes on: a stand-in
// microphone delivers its blocks this way every 250 virtual milliseconds.
//
// A limit holds sleepers: SleepMs waits (in real time) while its wake-up
// would pass the limit, until the limit is raised or the sleeper's stop is
// requested. Tests step a paced thread through time with it, or park it at
// the end of a run.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <stop_token>
#include <vector>

#include "platform/clock.h"

class CVirtualClock final : public IClock {
 public:
  explicit CVirtualClock(std::int64_t startMs = 0) : m_now(startMs) {}

  std::int64_t NowMs() override;
  void SleepMs(std::int64_t ms, std::stop_token stop) override;

  // Moves time on by ms (the limit does not hold it), running due timers.
  void AdvanceMs(std::int64_t ms);

  // fn(time) at firstMs, then every periodMs (> 0) after it.
  void AddTimer(std::int64_t firstMs, std::int64_t periodMs, std::function<void(std::int64_t)> fn);

  // Sleepers do not pass limitMs. No limit at first.
  void SetLimitMs(std::int64_t limitMs);
  // Waits (real time, up to timeoutMs) until virtual time has reached timeMs.
  bool WaitUntilMs(std::int64_t timeMs, std::int64_t timeoutMs = 60000);

 private:
  struct Timer {
    std::int64_t nextMs;
    std::int64_t periodMs;
    std::function<void(std::int64_t)> fn;
  };

  std::mutex m_mutex;
  std::condition_variable_any m_changed;
  std::int64_t m_now;
  std::int64_t m_limit = std::numeric_limits<std::int64_t>::max();
  std::vector<Timer> m_timers;
  std::recursive_mutex m_advancing;  // one thread moves time at a time
};
