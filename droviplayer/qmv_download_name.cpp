/*
 * Turns a movie's source address into a cache file name. Separators become other characters, an
 * overlong result is cut to whole characters and tagged with a hash of the full address, and a
 * process id and a counter are appended.
 */
#include "droviplayer/qmv_download_name.h"

#include <cstdio>

#include "platform/text_encoding.h"

namespace {

constexpr std::size_t kLongestStem = 200;
constexpr std::size_t kKeptOfLongStem = 180;

// FNV-1a, 64 bits.
std::uint64_t HashOf(std::string_view text) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

}  // namespace

std::string QmvCacheStem(std::string_view src) {
  std::string stem;
  stem.reserve(src.size());
  for (char c : src) {
    switch (c) {
      case ':': stem += '['; break;
      case '\\':
      case '/': stem += '$'; break;
      case '.': stem += ']'; break;
      case '\0': stem += '_'; break;  // never part of a file name
      default: stem += c;
    }
  }
  // Example: a 250-byte stem keeps at most 180 bytes (fewer if byte 180 falls inside a character)
  // plus 16 hex digits, so 196 bytes at most.
  if (stem.size() <= kLongestStem) return stem;
  char hash[17];
  std::snprintf(hash, sizeof(hash), "%016llx", static_cast<unsigned long long>(HashOf(src)));
  stem = CutUtf8(stem, kKeptOfLongStem);
  return stem + hash;
}

std::string QmvCacheFileName(std::string_view src, long pid, std::uint64_t n) {
  return QmvCacheStem(src) + "-" + std::to_string(pid) + "-" + std::to_string(n) + ".qtm";
}
