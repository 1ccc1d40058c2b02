/*
 * Reads and writes 16- and 32-bit little-endian values one byte at a time, so the result depends
 * on neither host byte order nor pointer alignment. GetLeInt32 reads the same bits as signed, so
 * bytes FF FF FF FF give -1.
 */
#pragma once
// Little-endian fields of file headers (BMP, GIF), read and written byte by byte.
#include <cstdint>

inline uint16_t GetLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t GetLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline int32_t GetLeInt32(const uint8_t* p) { return static_cast<int32_t>(GetLe32(p)); }

inline void PutLe16(uint8_t* p, uint16_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
}
inline void PutLe32(uint8_t* p, uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}
