/*
 * Reads and writes the int32 and length-prefixed string fields on C streams. Each function reports
 * a failed read or write. The string reader accepts only lengths from 1 to 2048 whose last byte is
 * the terminating zero.
 */
#include "drovitong/timeline/qtd_stream.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "media/little_endian.h"

bool WriteQtdInt(std::FILE* file, std::int32_t value) {
  std::uint8_t bytes[4];
  PutLe32(bytes, static_cast<std::uint32_t>(value));
  return std::fwrite(bytes, 1, 4, file) == 4;
}

bool WriteQtdString(std::FILE* file, std::string_view text) {
  // A zero inside the text would end it early for every reader.
  const std::string_view kept = text.substr(0, std::min(text.find('\0'), text.size()));
  // The length counts the zero: "ab" is written as 3, then a, b and 0.
  if (!WriteQtdInt(file, static_cast<std::int32_t>(kept.size() + 1))) return false;
  if (!kept.empty() && std::fwrite(kept.data(), 1, kept.size(), file) != kept.size()) return false;
  return std::fputc(0, file) != EOF;
}

std::optional<std::int32_t> ReadQtdInt(std::FILE* file) {
  std::uint8_t bytes[4];
  if (std::fread(bytes, 1, 4, file) != 4) return std::nullopt;
  return GetLeInt32(bytes);
}

std::optional<std::string> ReadQtdString(std::FILE* file) {
  const std::optional<std::int32_t> length = ReadQtdInt(file);
  if (!length || *length < 1 || *length > kQtdMaxStringBytes) return std::nullopt;
  std::vector<char> text(static_cast<std::size_t>(*length));
  if (std::fread(text.data(), 1, text.size(), file) != text.size() || text.back() != '\0') return std::nullopt;
  // The string is built from the data pointer, so a zero earlier in the text ends it there.
  return std::string(text.data());
}
