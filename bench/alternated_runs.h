#pragma once
// Side-by-side figures for the benches that set the suite against a peer:
// both sides run alternately, each run's seconds kept, and the row reports
// each side's minimum and median with the ratio of the minima as its last
// counter (the machine's noise is a few per cent; the minima are the
// steadiest figure). Counter names sort before "vs_", so the ratio prints
// last.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

class CRunTimes {
 public:
  void Add(double seconds) { m_seconds.push_back(seconds); }
  bool Empty() const { return m_seconds.empty(); }
  double Min() const { return Empty() ? 0 : *std::min_element(m_seconds.begin(), m_seconds.end()); }
  double Median() const {
    if (Empty()) return 0;
    std::vector<double> sorted = m_seconds;
    std::sort(sorted.begin(), sorted.end());
    const size_t middle = sorted.size() / 2;
    return sorted.size() % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
  }

 private:
  std::vector<double> m_seconds;
};

// Wall and processor time (user + system) of one piece of work.
struct RunCost {
  double wall = 0;
  double cpu = 0;
};

inline double CpuSeconds(int who) {
  rusage usage{};
  ::getrusage(who, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The cost of work run in this process (every thread of it).
template <typename Work>
RunCost CostInProcess(Work work) {
  const double cpu = CpuSeconds(RUSAGE_SELF);
  const auto start = std::chrono::steady_clock::now();
  work();
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
          CpuSeconds(RUSAGE_SELF) - cpu};
}

// The cost of a shell command as a whole process (its children counted);
// a negative wall time when it fails.
inline RunCost CostOfCommand(const std::string& command) {
  const double cpu = CpuSeconds(RUSAGE_CHILDREN);
  const auto start = std::chrono::steady_clock::now();
  const bool ok = std::system(command.c_str()) == 0;
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return {ok ? wall : -1, CpuSeconds(RUSAGE_CHILDREN) - cpu};
}

// Minimum and median of a side, in seconds, as "<name>_min_s" and
// "<name>_median_s".
inline void ReportSide(benchmark::State& state, const std::string& name, const CRunTimes& runs) {
  state.counters[name + "_min_s"] = runs.Min();
  state.counters[name + "_median_s"] = runs.Median();
}

// The ratio of the minima, numerator ÷ denominator, as "vs_<peer>": the last
// counter of the row.
inline void ReportRatio(benchmark::State& state, const std::string& peer, const CRunTimes& numerator,
                        const CRunTimes& denominator) {
  state.counters["vs_" + peer] = denominator.Min() > 0 ? numerator.Min() / denominator.Min() : 0;
}
