#include "platform/ac3_frame_check.h"

#include <array>

namespace {

constexpr std::uint16_t kPolynomial = 0x8005;

// Table k gives, for a byte b, the register after b and then k zero bytes
// have been shifted into a zero register; eight bytes then take eight
// independent look-ups instead of a chain of eight.
using Crc16Tables = std::array<std::array<std::uint16_t, 256>, 8>;

constexpr Crc16Tables MakeTables() {
  Crc16Tables tables{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    auto reg = static_cast<std::uint16_t>(byte << 8);
    for (int bit = 0; bit < 8; ++bit)
      reg = static_cast<std::uint16_t>((reg & 0x8000) != 0 ? (reg << 1) ^ kPolynomial : reg << 1);
    tables[0][byte] = reg;
  }
  for (std::size_t k = 1; k < tables.size(); ++k)
    for (unsigned byte = 0; byte < 256; ++byte) {
      const std::uint16_t previous = tables[k - 1][byte];
      tables[k][byte] = static_cast<std::uint16_t>((previous << 8) ^ tables[0][previous >> 8]);
    }
  return tables;
}

constexpr Crc16Tables kTables = MakeTables();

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
