#include "media/volume_level.h"

#include <algorithm>

// Maps levels linearly: level 11 gives -5400 + 300 × 9 = -2700.
int VolumeForLevel(int level) {
  level = std::clamp(level, 0, 20);
  if (level <= 1) return -10000;
  return -5400 + 300 * (level - 2);
}
