/*
 * Polls the condition about once a millisecond against a steady_clock deadline. A condition that
 * already holds returns true at once, even with a zero deadline.
 */
#include "tests/support/wait_for.h"

#include <gtest/gtest.h>

#include <thread>

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds deadline, const char* what) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!condition()) {
    // The condition is checked before the deadline, so a condition that comes true in the last
    // millisecond still counts.
    if (std::chrono::steady_clock::now() >= end) {
      ADD_FAILURE() << "waited " << deadline.count() << " ms for " << what << " in vain";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
