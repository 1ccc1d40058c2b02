// The OBJECT tag of the tag dialog, compared character for character with
// the tag's format filled by printf.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "droviplayer/object_tag_text.h"
#include "tests/droviplayer/object_tag_cases.h"
#include "tests/support/isolated_home.h"

namespace {

// Passing this codebase explicitly must give the same tag as the default product host in an
// isolated home; the second check in the case loop relies on this.
constexpr const char* kCodebase = "http://www.orvanta.co.kr/DroviPlayer.ocx#version=1,0,0,0";

// The tag's format as pages have always received it: no blank before the
// Web PARAM, Take always "1", one blank after </OBJECT>.
std::string Formatted(const PlayerProperties& p, const char* src, const char* link, const char* script) {
  char text[4096];
  // The OBJECT's height is the movie's height plus 12, while the Height PARAM keeps the movie's
  // own height.
  std::snprintf(text, sizeof text,
                "<OBJECT NAME=\"DroView\" codebase=\"%s\" CLASSID=\"CLSID:234791BA-FD6A-4F58-A633-C8AC37F5B559\" "
                "width=\"%ld\" height=\"%ld\"> <PARAM NAME=\"Width\" value=\"%ld\"> <PARAM NAME=\"Height\" "
                "value=\"%ld\"> <PARAM NAME=\"Src\" value=\"%s\"><PARAM NAME=\"Web\" value=\"%ld\"> <PARAM "
                "NAME=\"Take\" value=\"1\"> <PARAM NAME=\"Subnail\" value=\"%ld\"> <PARAM NAME=\"Protect\" "
                "value=\"%ld\"> <PARAM NAME=\"Link\" value=\"%s\"> <PARAM NAME=\"LinkNum\" value=\"%ld\"> <PARAM "
                "NAME=\"LinkScript\" value=\"%s\"> </OBJECT> ",
                kCodebase, p.width, p.height + 12, p.width, p.height, src, p.web, p.subnail, p.protect, link,
                p.linkNum, script);
  // Converting the buffer to a string stops at its terminating NUL, so the string holds only the
  // formatted tag.
  return text;
}

// The text values are given separately because the tag holds them escaped, not as the properties
// hold them.
struct TagCase {
  const char* name;
  PlayerProperties properties;
  // The text values as they stand in the tag.
  const char* src;
  const char* link;
  const char* script;
};

// A local movie whose path has Korean letters and a space. No markup characters occur in it, so it
// must reach the tag unchanged byte for byte.
PlayerProperties Korean() {
  PlayerProperties p = TagPageProperties();
  p.web = 0;
  p.src = "/home/사용자/영화 1.qmv";
  return p;
}

TEST(ObjectTagTextTest, TagIsTheFormatFilledWithTheProperties) {
  const CIsolatedHome home;  // the default product host
  const TagCase cases[] = {
      {"defaults", PlayerProperties{}, "\x01", "\x01", "\x01"},
      {"page", TagPageProperties(), "http://host/a.qmv", "10,20,", "f"},
      {"protected", TagProtectedProperties(), "http://host/protect.html", "10,20,", "f"},
      {"entities", TagQuotedProperties(), "http://host/a.qmv?x=&quot;1&quot;&amp;y=&lt;2&gt;", "10,20,",
       "go(&quot;a&amp;b&quot;)"},
      {"korean path byte for byte", Korean(), "/home/사용자/영화 1.qmv", "10,20,", "f"},
  };
  for (const TagCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ObjectTagText(c.properties), Formatted(c.properties, c.src, c.link, c.script));
    EXPECT_EQ(ObjectTagText(c.properties, kCodebase), ObjectTagText(c.properties));
  }
}

TEST(ObjectTagTextTest, DefaultTagInFull) {
  const CIsolatedHome home;
  // Default properties give 1 for every number, so the OBJECT height is 1 + 12 = 13.
  EXPECT_EQ(ObjectTagText(PlayerProperties{}),
            "<OBJECT NAME=\"DroView\" codebase=\"http://www.orvanta.co.kr/DroviPlayer.ocx#version=1,0,0,0\" "
            "CLASSID=\"CLSID:234791BA-FD6A-4F58-A633-C8AC37F5B559\" width=\"1\" height=\"13\"> <PARAM "
            "NAME=\"Width\" value=\"1\"> <PARAM NAME=\"Height\" value=\"1\"> <PARAM NAME=\"Src\" value=\"\x01\">"
            "<PARAM NAME=\"Web\" value=\"1\"> <PARAM NAME=\"Take\" value=\"1\"> <PARAM NAME=\"Subnail\" "
            "value=\"1\"> <PARAM NAME=\"Protect\" value=\"1\"> <PARAM NAME=\"Link\" value=\"\x01\"> <PARAM "
            "NAME=\"LinkNum\" value=\"1\"> <PARAM NAME=\"LinkScript\" value=\"\x01\"> </OBJECT> ");
}

TEST(ObjectTagTextTest, CodebaseFollowsTheProductHost) {
  const CIsolatedHome home;
  home.WriteUserStore("[Software\\drovi]\nupdatehost=http://mirror.example/player\n");
  const std::string tag = ObjectTagText(PlayerProperties{});
  // An updatehost with no trailing slash still gets one before DroviPlayer.ocx.
  EXPECT_NE(tag.find("codebase=\"http://mirror.example/player/DroviPlayer.ocx#version=1,0,0,0\""), std::string::npos)
      << tag;
}

TEST(ObjectTagTextTest, EscapesOnlyTheFourMarkupCharacters) {
  // The &amp; made from the ampersand is not escaped a second time, and the apostrophe is left
  // alone.
  EXPECT_EQ(EscapeTagAttribute("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e'f");
  EXPECT_EQ(EscapeTagAttribute(""), "");
  // A control byte, a blank, a percent sign, a semicolon and a hash are all left unchanged.
  EXPECT_EQ(EscapeTagAttribute("\x01 %20;#"), "\x01 %20;#");
}

}  // namespace
