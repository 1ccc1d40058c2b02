#include "media/volume_level.h"

#include <gtest/gtest.h>

namespace {

// Checks VolumeForLevel: levels of 1 or below give −10000, levels of 20 and above give 0.
TEST(VolumeLevelTest, FollowsThePlayersLevelTable) {
  const struct {
    int level;
    int volume;
  } cases[] = {{-3, -10000}, {0, -10000}, {1, -10000}, {2, -5400}, {10, -3000}, {19, -300}, {20, 0}, {25, 0}};
  for (const auto& c : cases) EXPECT_EQ(VolumeForLevel(c.level), c.volume) << c.level;
}

}  // namespace
