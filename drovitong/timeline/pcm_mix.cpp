/*
 * Sums in int, which holds any two 16-bit samples, then clamps: 30000 + 10000 gives 32767, not a
 * negative wrapped value.
 */
#include "drovitong/timeline/pcm_mix.h"

#include <algorithm>

namespace tong {

void MixPcmSaturating(std::int16_t* into, const std::int16_t* add, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const int sum = into[i] + add[i];
    into[i] = static_cast<std::int16_t>(std::clamp(sum, -32768, 32767));
  }
}

}  // namespace tong
