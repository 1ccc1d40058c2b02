#pragma once
// Windows on the X display of the test's environment, found with xdotool.
#include <string>

// The id of the first visible window whose title matches the pattern, or
// empty when none does (or xdotool is missing).
std::string FindVisibleWindow(const std::string& titlePattern);
