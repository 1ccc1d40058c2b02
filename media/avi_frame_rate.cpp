/*
 * Maps the lecture engine's rate codes and raw frame periods to header timing, and back to a
 * compressor period; the rates are frames a second x 1000 over 1001, rounded to the nearest by
 * adding half the divisor before dividing.
 */
#include "media/avi_frame_rate.h"

AviFrameRate AviFrameRateForCode(int code) {
  switch (code) {
    case 0: return {40000, 25000};
    case 1: return {33367, 30000};
    case 2: return {50000, 20000};
    case 3: return {83333, 12000};
    case 4: return {125000, 8000};
    default: return {250000, 4000};
  }
}

AviFrameRate AviFrameRateForPeriod(uint32_t microSecPerFrame) {
  if (microSecPerFrame == 0) return {0, 0};
  const uint64_t rate = (1000000000ull + microSecPerFrame / 2) / microSecPerFrame;
  return {microSecPerFrame, static_cast<uint32_t>(rate)};
}

uint32_t AviCompressorFramePeriod(const AviFrameRate& timing) {
  if (timing.rate == 0) return timing.microSecPerFrame;
  // Code 1's rate 30000 gives (10^9 + 15000) / 30000 = 33333, not the header's 33367.
  return static_cast<uint32_t>((1000000000ull + timing.rate / 2) / timing.rate);
}
