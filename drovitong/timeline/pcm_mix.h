#pragma once
// Adds one stream of 16-bit samples into another, each sum held to the
// 16-bit range (a loud sum clips instead of wrapping into a crackle).
// Drovi's lecture sound has the same rule in drovi/recording; both belong
// together in media/.
#include <cstddef>
#include <cstdint>

namespace tong {

void MixPcmSaturating(std::int16_t* into, const std::int16_t* add, std::size_t count);

}  // namespace tong
