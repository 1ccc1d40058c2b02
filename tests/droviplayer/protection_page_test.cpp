/*
 * Tests ParseProtectionPage, which reads the text a protection server returns: an address between
 * SRC tags and a message between MSG tags. A page fails when the address is the word error in any
 * case, and then the message becomes the status text. It also fails when a tag is missing or the
 * markup is broken, each with its own fixed status text. Tags match in any case, text around them
 * is ignored, a NUL ends the page, and pages of kProtectionPageLimit bytes or more are refused.
 */
#include "droviplayer/protection_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_encoding.h"

namespace {

struct PageCase {
  const char* name;
  std::string page;
  bool failed;
  std::string src;
  std::string statusText;
};

TEST(ProtectionPage, PagesParseAsTheServerMeantThem) {
  // The NUL case is built with its full 25-byte length so the NUL byte is kept; reading stops
  // there, before </MSG>, which makes it a syntax error. In the last case <MSG> is taken as the
  // end of the address, so no MSG tag remains.
  const std::vector<PageCase> cases = {
      {"good page", "<SRC>http://h/m.qmv</SRC><MSG>환영</MSG>", false, "http://h/m.qmv", ""},
      {"lower case and text around", "머리말 <src>http://h/m.qmv</src>\r\n<msg>ok</msg> 끝", false,
       "http://h/m.qmv", ""},
      {"refused", "<SRC>error</SRC><MSG>회원 전용입니다</MSG>", true, "error", "회원 전용입니다"},
      {"no SRC", "<MOVIE>http://h/m.qmv</MOVIE><MSG>x</MSG>", true, "", kProtectionNoSrcText},
      {"no MSG", "<SRC>http://h/m.qmv</SRC><TEXT>x</TEXT>", true, "", kProtectionNoMsgText},
      {"no <", "http://h/m.qmv", true, "", kProtectionSyntaxText},
      {"no > after the first <", "<SRC http://h/m.qmv", true, "", kProtectionSyntaxText},
      {"address not closed", "<SRC>http://h/m.qmv", true, "", kProtectionSyntaxText},
      {"no tag after the address", "<SRC>http://h/m.qmv</SRC>", true, "", kProtectionSyntaxText},
      {"message not closed", "<SRC>a</SRC><MSG>hello", true, "", kProtectionSyntaxText},
      {"empty page", "", true, "", kProtectionSyntaxText},
      {"a NUL ends the page", std::string("<SRC>a</SRC><MSG>b\0</MSG>", 25), true, "",
       kProtectionSyntaxText},
      {"without its closing tag the next tag is read", "<SRC>a<MSG>b</MSG>", true, "", kProtectionNoMsgText},
  };
  for (const PageCase& c : cases) {
    const ProtectionPage parsed = ParseProtectionPage(c.page);
    EXPECT_EQ(parsed.failed, c.failed) << c.name;
    // For a failed page, src is checked only when the case names one.
    if (!c.failed || !c.src.empty()) {
      EXPECT_EQ(parsed.src, c.src) << c.name;
    }
    EXPECT_EQ(parsed.statusText, c.statusText) << c.name;
  }
}

TEST(ProtectionPage, TheMessageIsKeptForAGoodPage) {
  // A good page keeps its message even though its status text is empty.
  EXPECT_EQ(ParseProtectionPage("<SRC>a</SRC><MSG>환영</MSG>").message, "환영");
}

TEST(ProtectionPage, ACp949MessageIsReadAsKorean) {
  // The message arrives as CP949 bytes and must come back in UTF-8 as the status text. ERROR in
  // capitals still counts as refused.
  const std::string page = "<SRC>ERROR</SRC><MSG>" + Utf8ToCp949("볼 수 없습니다") + "</MSG>";
  const ProtectionPage parsed = ParseProtectionPage(page);
  EXPECT_TRUE(parsed.failed);
  EXPECT_EQ(parsed.statusText, "볼 수 없습니다");
}

TEST(ProtectionPage, PagesOf10240BytesOrMoreAreRefused) {
  const std::string good = "<SRC>a</SRC><MSG>b</MSG>";
  // good is 24 bytes. Padding it with spaces to kProtectionPageLimit - 1 bytes gives the largest
  // page still parsed, and one more space reaches the limit.
  const std::string under = good + std::string(kProtectionPageLimit - 1 - good.size(), ' ');
  const std::string limit = under + " ";
  EXPECT_FALSE(ParseProtectionPage(under).failed);
  const ProtectionPage refused = ParseProtectionPage(limit);
  EXPECT_TRUE(refused.failed);
  EXPECT_EQ(refused.statusText, kProtectionSyntaxText);
}

}  // namespace
