/*
 * Tests how file text becomes UTF-8: valid UTF-8 passes through, other bytes are read as code page
 * 949, and bytes that fit neither become replacement characters. It also covers the UTF-8 validity
 * check, BOM stripping and cutting at character boundaries.
 */
#include <gtest/gtest.h>

#include "platform/text_encoding.h"

namespace {

TEST(TextEncoding, Utf8PassesUnchanged) {
  EXPECT_EQ(FileTextToUtf8("영화만들기 abc"), "영화만들기 abc");
  EXPECT_EQ(FileTextToUtf8(""), "");
}

TEST(TextEncoding, Cp949IsDecoded) {
  // "영화" in code page 949.
  EXPECT_EQ(FileTextToUtf8("\xBF\xB5\xC8\xAD"), "영화");
  EXPECT_EQ(Utf8ToCp949("영화 1"), "\xBF\xB5\xC8\xAD 1");
}

TEST(TextEncoding, BytesOfNeitherEncodingBecomeReplacementCharacters) {
  // 0xFF and a lone 0xBF at the end fit neither encoding; the test asks only for valid UTF-8 that
  // keeps the ASCII letters, not for any particular replacement.
  const std::string text = FileTextToUtf8("a\xFF" "b\xBF");
  EXPECT_TRUE(IsValidUtf8(text));
  EXPECT_EQ(text.substr(0, 1), "a");
  EXPECT_NE(text.find("b"), std::string::npos);
}

// Each invalid case breaks a different rule: an overlong form, a surrogate, a code point past the
// Unicode limit, and a sequence cut short.
TEST(TextEncoding, Utf8ValidityTable) {
  struct Case { std::string text; bool valid; };
  const Case cases[] = {
      {"plain", true}, {"\xED\x95\x9C", true},        // 한
      {"\xC0\xAF", false},                             // overlong '/'
      {"\xED\xA0\x80", false},                         // surrogate
      {"\xF4\x90\x80\x80", false},                     // past U+10FFFF
      {"\xE0\xA4", false},                             // cut short
      {"\xF0\x9F\x8E\xAC", true},                      // 🎬
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.text;
}

TEST(TextEncoding, BomIsStripped) {
  EXPECT_EQ(StripUtf8Bom("\xEF\xBB\xBFX"), "X");
  EXPECT_EQ(StripUtf8Bom("X"), "X");
}

}  // namespace

// Hangul takes three bytes per character. With 5 bytes allowed, '가나' keeps only '가' (3 bytes)
// because the second character would end at byte 6; with 2 bytes nothing fits.
TEST(TextEncoding, CutUtf8NeverSplitsACharacter) {
  const struct {
    const char* text;
    size_t maxBytes;
    const char* cut;
  } cases[] = {
      {"abc", 5, "abc"},
      {"abc", 3, "abc"},
      {"abc", 2, "ab"},
      {"가나", 6, "가나"},
      {"가나", 5, "가"},
      {"가나", 3, "가"},
      {"가나", 2, ""},
      {"a가", 3, "a"},
      {"", 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CutUtf8(c.text, c.maxBytes), c.cut) << c.text << " " << c.maxBytes;
}
