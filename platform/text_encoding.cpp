/*
 * Checks, converts and cuts UTF-8 text. FileTextToUtf8 passes valid UTF-8 through untouched and
 * sends anything else through iconv from CP949, where Convert replaces each unreadable byte and
 * goes on.
 */
#include "platform/text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>

namespace {

// Converts with iconv; an input byte sequence the source encoding cannot read
// is replaced by `bad` and skipped (one byte at a time).
std::string Convert(const char* to, const char* from, std::string_view text, std::string_view bad) {
  iconv_t cd = ::iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string();
  std::string out;
  out.reserve(text.size() * 3 / 2 + 8);
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char buffer[1024];
  while (inLeft > 0) {
    char* outPtr = buffer;
    size_t outLeft = sizeof(buffer);
    const size_t result = ::iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, outPtr);
    if (result == static_cast<size_t>(-1)) {
      // E2BIG only means the buffer is full: its output was already appended, so the loop converts
      // on with an empty buffer.
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL (a truncated sequence at the end): skip one byte.
      out.append(bad);
      // One byte is skipped and the converter's shift state reset, so decoding restarts at the
      // next byte.
      ++in;
      --inLeft;
      ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  // A last call without input writes any closing shift sequence the target encoding needs.
  char* outPtr = buffer;
  size_t outLeft = sizeof(buffer);
  ::iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
  out.append(buffer, outPtr);
  ::iconv_close(cd);
  return out;
}

}  // namespace

// For "\xC3\xA9", 0xC3 starts a two-byte form with code 3, and 0xA9 makes (3 << 6) | 0x29 = 0xE9,
// above the minimum 0x80, so it is valid; "\xC0\x80" decodes to 0 and fails that minimum as
// overlong.
bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<std::uint8_t>(text[i]);
    size_t length;
    std::uint32_t code;
    if (byte < 0x80) { ++i; continue; }
    if ((byte & 0xE0) == 0xC0) { length = 2; code = byte & 0x1F; }
    else if ((byte & 0xF0) == 0xE0) { length = 3; code = byte & 0x0F; }
    else if ((byte & 0xF8) == 0xF0) { length = 4; code = byte & 0x07; }
    else return false;
    if (i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    static constexpr std::uint32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kMinimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

std::string_view StripUtf8Bom(std::string_view text) {
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return text;
}

std::string FileTextToUtf8(std::string_view text) {
  if (IsValidUtf8(text)) return std::string(text);
  return Convert("UTF-8", "CP949", text, "\xEF\xBF\xBD");
}

std::string Utf8ToCp949(std::string_view text) { return Convert("CP949", "UTF-8", text, "?"); }

// For U+AC00, 0xE0 | 0xA, 0x80 | 0x30 and 0x80 | 0x00 give EA B0 80.
void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// text[end] exists because text is longer than maxBytes. Cutting "가나" (EA B0 80 EB 82 98) to 4
// bytes: byte 4 is the continuation 0x82, so end steps back to 3, the lead byte EB, and "가" is
// kept.
std::string CutUtf8(const std::string& text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  size_t end = maxBytes;
  // Step back over continuation bytes to the start of the cut character.
  while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}
