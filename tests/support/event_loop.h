#pragma once
// Runs the UI thread's event loop until a condition holds or time runs out.
#include <functional>

// True when the condition held before the timeout.
bool ProcessEventsUntil(const std::function<bool()>& done, int timeoutMs = 10000);
