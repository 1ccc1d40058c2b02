/*
 * Worked through: span 10 over count 4 steps by 2.5 and gives 0, 2, 5 and 7, each sum truncated
 * toward zero.
 */
#include "drovi/editing/running_positions.h"

#include <algorithm>
#include <cstddef>

void RunningPositions(int span, int count, std::vector<int>& positions) {
  positions.resize(static_cast<size_t>(std::max(count, 0)));
  if (count <= 0) return;
  const float step = static_cast<float>(span) / static_cast<float>(count);
  float sum = 0.0f;
  for (int i = 0; i < count; ++i) {
    positions[static_cast<size_t>(i)] = static_cast<int>(sum);
    sum += step;
  }
}
