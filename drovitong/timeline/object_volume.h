#pragma once
// The volume of a timeline object, 0 to 16, applied to one PCM block: 16 or
// more leaves it unchanged, 0 or less silences it, and a level in between
// divides every sample by 2^((16 − level) / 2), truncating toward zero (15
// unchanged, 14 and 13 halve, 12 and 11 quarter, 1 divides by 128).
#include <cstddef>
#include <cstdint>

void ApplyObjectVolume(std::int16_t* samples, std::size_t count, int level);
