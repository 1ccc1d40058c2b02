/*
 * Turns a ternary raster-operation code into four all-ones or all-zeros masks, one for each (S, D)
 * pair with the brush set, and builds each result bit as the OR of the masked minterms.
 * ApplyRasterOperation works on 64-bit words eight bytes at a time and finishes the remainder byte
 * by byte. Every bit is computed on its own, so the machine's byte order does not change the
 * result.
 */
#include "drovitong/compose/raster_operation.h"

#include <cstring>

namespace {

// The four masks of the table's upper half (P = 1): result bit for
// (S, D) = (0, 0), (0, 1), (1, 0), (1, 1) as all-ones or all-zeros words.
struct TruthMasks {
  std::uint64_t notSNotD, notSD, sNotD, sD;
};

// After the shift, the table's bit index is P·4 + S·2 + D, so indices 4–7 are the P = 1 half. For
// example, kRasterSrcAnd's table 0x88 sets bits 3 and 7, so only sD is all ones.
TruthMasks MasksOf(std::int32_t code) {
  const auto table = static_cast<std::uint32_t>(code) >> 16;
  auto mask = [table](int index) { return ((table >> index) & 1u) ? ~std::uint64_t{0} : std::uint64_t{0}; };
  return {mask(4), mask(5), mask(6), mask(7)};
}

inline std::uint64_t Combine(const TruthMasks& m, std::uint64_t s, std::uint64_t d) {
  return (m.notSNotD & ~s & ~d) | (m.notSD & ~s & d) | (m.sNotD & s & ~d) | (m.sD & s & d);
}

}  // namespace

std::int32_t EndEffectRasterOperation(int listIndex) {
  static constexpr std::int32_t kByIndex[] = {kRasterDstInvert,  kRasterSrcPaint,    kRasterSrcErase,
                                              kRasterSrcAnd,     kRasterPatInvert,   kRasterNotSrcErase,
                                              kRasterNotSrcCopy, kRasterMergePaint};
  // Indices outside 10–17 return 0, and applying code 0 gives all-zero masks, which turn every
  // byte to 0.
  if (listIndex < 10 || listIndex > 17) return 0;
  return kByIndex[listIndex - 10];
}

std::uint8_t RasterByte(std::int32_t code, std::uint8_t source, std::uint8_t destination) {
  return static_cast<std::uint8_t>(Combine(MasksOf(code), source, destination));
}

void ApplyRasterOperation(std::int32_t code, const std::uint8_t* source, std::uint8_t* destination,
                          std::size_t bytes) {
  const TruthMasks masks = MasksOf(code);
  std::size_t i = 0;
  // Whole 8-byte words go first, and memcpy keeps unaligned buffers legal. The tail of fewer than
  // 8 bytes then goes byte by byte with the same masks.
  for (; i + 8 <= bytes; i += 8) {
    std::uint64_t s = 0, d = 0;
    std::memcpy(&s, source + i, 8);
    std::memcpy(&d, destination + i, 8);
    const std::uint64_t result = Combine(masks, s, d);
    std::memcpy(destination + i, &result, 8);
  }
  for (; i < bytes; ++i) destination[i] = static_cast<std::uint8_t>(Combine(masks, source[i], destination[i]));
}
