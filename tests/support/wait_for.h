#pragma once
// Waits on a condition with a deadline. A deadline that passes fails the
// running test (not only the wait) and returns false, so a caller that cannot
// go on writes ASSERT_TRUE(WaitFor(...)).
#include <chrono>
#include <functional>

bool WaitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds deadline = std::chrono::seconds(20),
             const char* what = "condition");
