#pragma once
// Nearest-neighbour positions as every scaler of the editing side takes them:
// position i is the truncated running sum of i steps of (float)span /
// (float)count, added up in single precision from 0.
#include <vector>

// Fills positions with count entries (none for a count of 0 or less).
void RunningPositions(int span, int count, std::vector<int>& positions);
