#pragma once
// The fields of DroviTong's files as C streams read and write them: int32
// little-endian, and strings as an int32 length that counts the terminating
// zero, then the text and its zero. A string longer than the readers'
// 2048-byte buffer is refused, as is a length below 1 or text that does not
// end where its length says.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::int32_t kQtdMaxStringBytes = 2048;

bool WriteQtdInt(std::FILE* file, std::int32_t value);
bool WriteQtdString(std::FILE* file, std::string_view text);

std::optional<std::int32_t> ReadQtdInt(std::FILE* file);
std::optional<std::string> ReadQtdString(std::FILE* file);
