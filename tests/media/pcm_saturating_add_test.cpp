// The saturating mix of 16-bit sound both programs use.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "media/pcm_saturating_add.h"

TEST(PcmSaturatingAdd, SumsAreHeldToSixteenBits) {
  std::vector<std::int16_t> into = {20000, -20000, 100, -32768, 32767, 5};
  const std::vector<std::int16_t> add = {20000, -20000, -300, -1, 1, 7};
  // The last sample lies past the shorter buffer and stays as it was.
  AddPcmSaturating(reinterpret_cast<std::uint8_t*>(into.data()), into.size() * 2,
                   reinterpret_cast<const std::uint8_t*>(add.data()), (add.size() - 1) * 2);
  EXPECT_EQ(into, (std::vector<std::int16_t>{32767, -32768, -200, -32768, 32767, 5}));
  AddPcmSaturating(nullptr, 4, reinterpret_cast<const std::uint8_t*>(add.data()), 4);  // nothing to mix into
}
