/*
 * Tests ReadPlayerProperties, which reads the control's OBJECT-tag parameters from an IPropertyBag
 * into a PlayerProperties record. A long keeps its default unless the text is a whole decimal
 * number within 32 bits. Width and Height fall back to 1 outside 1 to 4096. Strings default to a
 * single 0x01 byte. CMapBag answers names in any case, so each test can spell them freely.
 */
#include "droviplayer/player_properties.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>

#include "droviplayer/player_interfaces.h"

namespace {

// An OBJECT tag's PARAM values; names any case.
class CMapBag final : public IPropertyBag {
 public:
  CMapBag(std::initializer_list<std::pair<const std::string, std::string>> values) {
    // Keys are lowered here and again on lookup. Two names that differ only in case keep the later
    // value.
    for (auto& [name, value] : values) m_values[Lower(name)] = value;
  }
  std::optional<std::string> Read(std::string_view name) const override {
    auto found = m_values.find(Lower(std::string(name)));
    if (found == m_values.end()) return std::nullopt;
    return found->second;
  }

 private:
  static std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  }
  std::map<std::string, std::string> m_values;
};

TEST(PlayerProperties, AnEmptyBagKeepsEveryDefault) {
  // Every long defaults to 1 and every string to the byte 0x01.
  const PlayerProperties p = ReadPlayerProperties(CMapBag{});
  EXPECT_EQ(p.width, 1);
  EXPECT_EQ(p.height, 1);
  EXPECT_EQ(p.web, 1);
  EXPECT_EQ(p.take, 1);
  EXPECT_EQ(p.subnail, 1);
  EXPECT_EQ(p.protect, 1);
  EXPECT_EQ(p.linkNum, 1);
  EXPECT_EQ(p.src, "\x01");
  EXPECT_EQ(p.link, "\x01");
  EXPECT_EQ(p.linkScript, "\x01");
}

TEST(PlayerProperties, EveryPropertyIsReadByItsName) {
  // Names are spelled in mixed case. Subnail 5 shows values are kept as written, not clamped to 0
  // or 1.
  const PlayerProperties p = ReadPlayerProperties(CMapBag({
      {"Width", "640"}, {"HEIGHT", "400"}, {"src", "http://h/a.qmv"}, {"Web", "0"},
      {"Take", "0"}, {"Subnail", "5"}, {"Protect", "0"}, {"LinkNum", "2"},
      {"Link", "10,20,"}, {"LinkScript", "javascript:go"},
  }));
  EXPECT_EQ(p.width, 640);
  EXPECT_EQ(p.height, 400);
  EXPECT_EQ(p.src, "http://h/a.qmv");
  EXPECT_EQ(p.web, 0);
  EXPECT_EQ(p.take, 0);
  EXPECT_EQ(p.subnail, 5);
  EXPECT_EQ(p.protect, 0);
  EXPECT_EQ(p.linkNum, 2);
  EXPECT_EQ(p.link, "10,20,");
  EXPECT_EQ(p.linkScript, "javascript:go");
}

TEST(PlayerProperties, LongsThatDoNotParseKeepTheDefault) {
  const struct {
    const char* text;
    long subnail;
  } cases[] = {
      {"7", 7},   {" 7", 7},  {"7 ", 7},  {"-2", -2}, {"", 1},          {"abc", 1},
      {"7x", 1},  {"0x10", 1}, {"1.5", 1}, {"4294967296", 1}, {"2147483647", 2147483647L},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadPlayerProperties(CMapBag({{"Subnail", c.text}})).subnail, c.subnail)
        << "\"" << c.text << "\"";
  }
}

TEST(PlayerProperties, SidesOutside1To4096CountAs1) {
  const struct {
    const char* text;
    long side;
  } cases[] = {{"1", 1}, {"4096", 4096}, {"4097", 1}, {"0", 1}, {"-640", 1}, {"junk", 1}};
  for (const auto& c : cases) {
    const PlayerProperties p = ReadPlayerProperties(CMapBag({{"Width", c.text}, {"Height", c.text}}));
    EXPECT_EQ(p.width, c.side) << c.text;
    EXPECT_EQ(p.height, c.side) << c.text;
  }
}

}  // namespace
