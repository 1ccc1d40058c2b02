/*
 * Mixes in place over the whole 16-bit samples of the shorter buffer.
 */
#include "media/pcm_saturating_add.h"

#include <algorithm>
#include <cstring>

#include "media/pcm_fold.h"

void AddPcmSaturating(std::uint8_t* into, std::size_t intoBytes, const std::uint8_t* add, std::size_t addBytes) {
  if (into == nullptr || add == nullptr) return;
  // An odd trailing byte is left alone; a null buffer does nothing.
  const std::size_t samples = std::min(intoBytes, addBytes) / 2;
  for (std::size_t i = 0; i < samples; ++i) {
    std::int16_t a;
    std::int16_t b;
    std::memcpy(&a, into + 2 * i, 2);
    std::memcpy(&b, add + 2 * i, 2);
    // 30000 + 10000 gives 32767 instead of wrapping round to a negative value.
    const std::int16_t sum = ClampSample(std::int32_t{a} + std::int32_t{b});
    std::memcpy(into + 2 * i, &sum, 2);
  }
}
