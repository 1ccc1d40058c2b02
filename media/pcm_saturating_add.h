#pragma once
// Adds one 16-bit PCM buffer into another sample by sample, each sum held to
// the 16-bit range instead of wrapping around (the same result as a plain
// sum whenever nothing overflows). Mixes music and movie sound into the
// lecture's microphone blocks and DroviTong's preview sound.
#include <cstddef>
#include <cstdint>

// into[i] += add[i] for the whole 16-bit samples in min(intoBytes, addBytes).
void AddPcmSaturating(std::uint8_t* into, std::size_t intoBytes, const std::uint8_t* add, std::size_t addBytes);
