#pragma once
// The checks of the section dialog, in the order the user meets them, and
// the reading of its second fields (decimals allowed).
#include <optional>
#include <string_view>

inline constexpr const char* kSectionErrorTitle = "구간설정에러";
inline constexpr const char* kSectionStartAfterEnd = "시작시간이 종료 시간보다 큽니다.";
inline constexpr const char* kSectionStartNegative = "시작시간이 음수가 될수 없습니다.";
inline constexpr const char* kSectionEndAfterTotal = "종료시간이 전체시간보다 큽니다.";
inline constexpr const char* kSectionNotANumber = "숫자를 입력하십시오.";

// The message of the first check that fails (start after end, start below
// 0, end after the total), or nullptr when the section is good. Start equal
// to end, and end equal to the total, are good.
const char* SectionError(double start, double end, double total);

// A finite number of seconds ("12", "-3", "0.25", ".5"), or nullopt for
// anything else (empty, "-", ".", letters).
std::optional<double> ParseSeconds(std::string_view text);
