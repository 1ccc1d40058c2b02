#pragma once
// Time for pacing. Recording engines take an IClock so that tests can drive
// them with a virtual clock; the program uses the steady clock, which counts
// wall time and never jumps (unlike clock(), which counts CPU time on Linux).
#include <chrono>
#include <cstdint>
#include <stop_token>

// Milliseconds of the steady clock since an arbitrary start.
std::int64_t SteadyMillis();

class IClock {
 public:
  virtual ~IClock() = default;
  virtual std::int64_t NowMs() = 0;
  // Sleeps about ms milliseconds; returns early when stop is requested.
  virtual void SleepMs(std::int64_t ms, std::stop_token stop) = 0;
};

class CSteadyClock final : public IClock {
 public:
  std::int64_t NowMs() override { return SteadyMillis(); }
  void SleepMs(std::int64_t ms, std::stop_token stop) override;
};

// The process's steady clock, for code that is not handed one.
IClock& SteadyClock();

// Sleeps until stop is requested or the time has passed; true when it slept
// the whole time.
bool SleepUnlessStopped(std::chrono::milliseconds duration, std::stop_token stop);
