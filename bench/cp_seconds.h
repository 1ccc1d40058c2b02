#pragma once
// The yardstick the save benches divide by: how long `cp` takes to copy a file.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

// Best of five runs of `cp from to`, in seconds; 0 when cp fails.
inline double BestCpSeconds(const std::string& from, const std::string& to) {
  const std::string command = "cp '" + from + "' '" + to + "'";
  double best = 1e9;
  for (int i = 0; i < 5; ++i) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) return 0;
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}
