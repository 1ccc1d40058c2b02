#pragma once
// Strings in files. The suite writes UTF-8. Korean text may also come in code
// page 949, so a file string that is not valid UTF-8 is read as CP949.
#include <cstdint>
#include <string>
#include <string_view>

bool IsValidUtf8(std::string_view text);

// UTF-8 as is; anything else decoded from CP949 (bytes that are not CP949
// either become U+FFFD, so the result is always valid UTF-8).
std::string FileTextToUtf8(std::string_view text);

// The text without a leading UTF-8 byte-order mark.
std::string_view StripUtf8Bom(std::string_view text);

// UTF-8 to CP949 for the few places that must write the old encoding;
// characters CP949 lacks become '?'.
std::string Utf8ToCp949(std::string_view text);

// The text cut to at most maxBytes bytes, never inside a UTF-8 character.
std::string CutUtf8(const std::string& text, size_t maxBytes);

// Appends the UTF-8 bytes of one code point (up to U+10FFFF; the caller
// checks the range).
void AppendUtf8(std::string& out, uint32_t code);
