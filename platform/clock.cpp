/*
 * Gives steady-clock milliseconds and a sleep that a stop_token can cut short. The process-wide
 * clock is a function-local static, built on first use.
 */
#include "platform/clock.h"

#include <condition_variable>
#include <mutex>

std::int64_t SteadyMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool SleepUnlessStopped(std::chrono::milliseconds duration, std::stop_token stop) {
  std::mutex mutex;
  std::condition_variable_any never;
  std::unique_lock lock(mutex);
  // The predicate is always false, so only the timeout or a stop request ends the wait. The result
  // is true only when the full time passed with no stop requested.
  return !never.wait_for(lock, stop, duration, [] { return false; }) && !stop.stop_requested();
}

void CSteadyClock::SleepMs(std::int64_t ms, std::stop_token stop) {
  if (ms > 0) SleepUnlessStopped(std::chrono::milliseconds(ms), stop);
}

IClock& SteadyClock() {
  static CSteadyClock clock;
  return clock;
}
