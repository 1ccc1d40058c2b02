#pragma once
// The two blends of the fade through dark and the cross-dissolve, byte by
// byte over whole pictures, in single precision.
#include <cstdint>
#include <span>

// out[i] = (int)(source[i] x factor).
void FadeBytes(std::span<const uint8_t> source, float factor, std::span<uint8_t> out);
// out[i] = (int)(next[i] x (1 - weight)) + (int)(previous[i] x weight).
void DissolveBytes(std::span<const uint8_t> previous, std::span<const uint8_t> next, float weight,
                   std::span<uint8_t> out);
