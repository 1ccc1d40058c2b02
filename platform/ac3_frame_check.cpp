#include "platform/ac3_frame_check.h"

#include <array>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ORVANTA_AC3_FOLDED_CHECK 1
#endif

namespace {

// P(x) = x^16 + x^15 + x^2 + 1, bit i standing for x^i.
constexpr std::uint32_t kPolynomial = 0x18005;

// Table k gives, for a byte b, the register after b and then k zero bytes
// have been shifted into a zero register; eight bytes then take eight
// independent look-ups instead of a chain of eight.
using Crc16Tables = std::array<std::array<std::uint16_t, 256>, 8>;

constexpr Crc16Tables MakeTables() {
  Crc16Tables tables{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    std::uint32_t reg = byte << 8;
    for (int bit = 0; bit < 8; ++bit) reg = (reg & 0x8000) != 0 ? (reg << 1) ^ kPolynomial : reg << 1;
    tables[0][byte] = static_cast<std::uint16_t>(reg);
  }
  for (std::size_t k = 1; k < tables.size(); ++k)
    for (unsigned byte = 0; byte < 256; ++byte) {
      const std::uint16_t previous = tables[k - 1][byte];
      tables[k][byte] = static_cast<std::uint16_t>((previous << 8) ^ tables[0][previous >> 8]);
    }
  return tables;
}

constexpr Crc16Tables kTables = MakeTables();

#ifdef ORVANTA_AC3_FOLDED_CHECK

// x^n mod P(x).
constexpr std::uint64_t PowerOfXModP(int n) {
  std::uint32_t remainder = 1;
  for (int i = 0; i < n; ++i) {
    remainder <<= 1;
    if ((remainder & 0x10000) != 0) remainder ^= kPolynomial;
  }
  return remainder;
}

// Sixteen bytes as a 128-bit polynomial: the first byte the highest.
__attribute__((target("pclmul,ssse3"))) inline __m128i LoadPolynomial(const std::uint8_t* at) {
  const __m128i reverse = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), reverse);
}

// The CRC is 0 exactly when the bytes, read as one polynomial (the first
// byte's top bit the highest power), are a multiple of P(x) (P's constant
// term is 1, so the CRC's factor x^16 changes nothing). Sixteen bytes are
// one 128-bit polynomial; the sum so far times x^128, reduced below 80
// degrees with two carry-less products, plus the next sixteen bytes keeps
// the same remainder. Leading zero bytes change no polynomial, so a length
// that is not a multiple of sixteen starts with a block padded in front.
__attribute__((target("pclmul,ssse3"))) bool FoldedIsMultipleOfP(const std::uint8_t* bytes, std::size_t size) {
  // High half times x^192, low half times x^128.
  const __m128i fold =
      _mm_set_epi64x(static_cast<long long>(PowerOfXModP(192)), static_cast<long long>(PowerOfXModP(128)));
  const __m128i x64 = _mm_set_epi64x(0, static_cast<long long>(PowerOfXModP(64)));

  const std::uint8_t* const end = bytes + size;
  const std::size_t head = size % 16;
  __m128i sum;
  if (head != 0) {
    std::uint8_t first[16] = {};
    std::memcpy(first + 16 - head, bytes, head);
    sum = LoadPolynomial(first);
    bytes += head;
  } else {
    sum = LoadPolynomial(bytes);
    bytes += 16;
  }
  for (; bytes < end; bytes += 16)
    sum = _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(sum, fold, 0x11), _mm_clmulepi64_si128(sum, fold, 0x00)),
                        LoadPolynomial(bytes));
  // The high half times x^64, twice, leaves 64 bits with the same remainder.
  for (int i = 0; i < 2; ++i) sum = _mm_xor_si128(_mm_clmulepi64_si128(sum, x64, 0x01), _mm_move_epi64(sum));
  const auto rest = static_cast<std::uint64_t>(_mm_cvtsi128_si64(sum));
  std::uint8_t last[8];
  for (int i = 0; i < 8; ++i) last[i] = static_cast<std::uint8_t>(rest >> (56 - 8 * i));
  return Ac3Crc16(last, sizeof last) == 0;
}

bool CanFold() {
  static const bool can = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("ssse3");
  return can;
}

#endif

}  // namespace

std::uint16_t Ac3Crc16(const std::uint8_t* bytes, std::size_t size) {
  std::uint16_t reg = 0;
  for (; size >= 8; size -= 8, bytes += 8)
    reg = kTables[7][(reg >> 8) ^ bytes[0]] ^ kTables[6][(reg & 0xFF) ^ bytes[1]] ^ kTables[5][bytes[2]] ^
          kTables[4][bytes[3]] ^ kTables[3][bytes[4]] ^ kTables[2][bytes[5]] ^ kTables[1][bytes[6]] ^
          kTables[0][bytes[7]];
  for (; size > 0; --size, ++bytes) reg = static_cast<std::uint16_t>((reg << 8) ^ kTables[0][(reg >> 8) ^ *bytes]);
  return reg;
}

bool Ac3FrameCrcHolds(const std::uint8_t* frame, std::size_t frameBytes) {
  if (frameBytes <= 2) return false;
#ifdef ORVANTA_AC3_FOLDED_CHECK
  if (CanFold()) return FoldedIsMultipleOfP(frame + 2, frameBytes - 2);
#endif
  return Ac3Crc16(frame + 2, frameBytes - 2) == 0;
}
