/*
 * Runs CSamiScanner over SAMI text and checks the captions and style names it gives back. Each
 * text case is wrapped in the same SYNC and P prefix and must give exactly one caption, so a case
 * that splits or drops the caption fails on the count before its text and colour are compared.
 * Captions are pulled by calling Next until it returns false. StyleName is asked of a scanner that
 * was only constructed and never had Next called on it.
 */
#include "media/sami_scanner.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Calls Next until it returns false. The one SSamiCaption is reused for every call, so each
// push_back stores a copy of its state after that call.
std::vector<SSamiCaption> Captions(std::string_view text) {
  CSamiScanner scanner(text);
  std::vector<SSamiCaption> captions;
  SSamiCaption caption;
  while (scanner.Next(caption)) captions.push_back(caption);
  return captions;
}

struct TextCase {
  const char* body;  // what follows <P Class=A>
  const char* text;
  SCaptionColor color;
};

TEST(SamiScanner, CaptionTextAndColour) {
  const SCaptionColor orange{255, 128, 0};
  // The expectations set out the decoding rules. Entity names match in any case and may lack the
  // semicolon. An unknown name, or a code point of 0 or 0xD800, becomes one space. A bare or
  // cut-off ampersand, or a name too long to be an entity, stays as written. Source line breaks
  // vanish and only BR gives CRLF. A closing font tag does not bring the colour back to white, and
  // black is stored as 1,1,1.
  const TextCase cases[] = {
      {"안녕하세요", "안녕하세요", kCaptionWhite},
      {"&nbsp;", " ", kCaptionWhite},
      {"&NBSP;", " ", kCaptionWhite},
      {"&nbsp", " ", kCaptionWhite},
      {"a&nbspb", "a b", kCaptionWhite},
      {"Tom & Jerry", "Tom & Jerry", kCaptionWhite},
      {"Tom &amp; Jerry &lt;3&gt; &quot;", "Tom & Jerry <3> \"", kCaptionWhite},
      {"&#9834; &#x266A; &#0; &#xD800;", "♪ ♪    ", kCaptionWhite},
      {"&hellip;", " ", kCaptionWhite},
      {"끝&", "끝&", kCaptionWhite},
      {"끝&nb", "끝&nb", kCaptionWhite},
      {"&abcdefghijklmnop;", "&abcdefghijklmnop;", kCaptionWhite},
      {"첫 줄<br>둘째 줄", "첫 줄\r\n둘째 줄", kCaptionWhite},
      {"첫 줄<BR>둘째 줄<Br/>셋째<br />넷째", "첫 줄\r\n둘째 줄\r\n셋째\r\n넷째", kCaptionWhite},
      {"\r\n여러\r\n줄\n", "여러줄", kCaptionWhite},
      {"<i>기울임</i> <b>굵게</b>", "기울임 굵게", kCaptionWhite},
      {"앞<font color=red", "앞", kCaptionWhite},  // an unclosed tag ends the text
      {"<font color=red>빨강</font>", "빨강", SCaptionColor{255, 0, 0}},
      {"<FONT COLOR=MAGENTA>", "", SCaptionColor{255, 0, 255}},
      {"<font face=\"굴림\" color=cyan>", "", SCaptionColor{0, 255, 255}},
      {"<font color=FF8000>", "", orange},
      {"<font color=#FF8000>", "", orange},
      {"<font color=\"#ff8000\">", "", orange},
      {"<font color='FF8000'>", "", orange},
      {"<font color = \"#FF8000\" size=3>", "", orange},
      {"<font color=#0000FF>", "", SCaptionColor{0, 0, 255}},
      {"<font color=black>검정", "검정", SCaptionColor{1, 1, 1}},   // pure black would be transparent
      {"<font color=#000000>", "", SCaptionColor{1, 1, 1}},
      {"<font color=orange>", "", kCaptionWhite},  // unknown: the colour stays
      {"<font color=#FF80>", "", kCaptionWhite},
      {"<font color=#GG8000>", "", kCaptionWhite},
      {"<font color=\"\">", "", kCaptionWhite},
      {"<font face=굴림>글꼴만</font>", "글꼴만", kCaptionWhite},
      {"<fontcolor=red>", "", kCaptionWhite},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.body);
    const auto captions = Captions(std::string("<SYNC Start=10><P Class=A>") + c.body);
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions[0].text, c.text);
    EXPECT_EQ(captions[0].color, c.color);
  }
}

TEST(SamiScanner, KeywordsMatchInAnyCaseAndValuesKeepTheirs) {
  const auto captions = Captions(
      "<sync start=1500><p class=krCC>하나"
      "<Sync Start = \"2500\" ><P CLASS=\"EnCC\" ID=Normal>둘"
      "<SYNC START=3500 CLASS=krCC>셋"
      "<SYNC Start=99999999999><P Class=krCC>끝");
  // The last start, 99999999999, does not fit in 32 bits and is expected to be clamped to
  // UINT32_MAX rather than wrapped. The third caption takes its class from the SYNC tag itself.
  ASSERT_EQ(captions.size(), 4u);
  EXPECT_EQ(captions[0].startTime, 1500u);
  EXPECT_EQ(captions[0].className, "krCC");
  EXPECT_EQ(captions[0].text, "하나");
  EXPECT_EQ(captions[1].startTime, 2500u);
  EXPECT_EQ(captions[1].className, "EnCC");
  EXPECT_EQ(captions[1].text, "둘");
  EXPECT_EQ(captions[2].startTime, 3500u);
  EXPECT_EQ(captions[2].className, "krCC");
  EXPECT_EQ(captions[2].text, "셋");
  EXPECT_EQ(captions[3].startTime, UINT32_MAX);
}

TEST(SamiScanner, TheWordClassInTheTextIsNoClass) {
  // The second P has no Class, so the caption is expected to keep A from before, and the text's
  // own "class =" must not be read as an attribute.
  const auto captions = Captions("<SYNC Start=1><P Class=A>하나<SYNC Start=2><P>first class = best");
  ASSERT_EQ(captions.size(), 2u);
  EXPECT_EQ(captions[1].className, "A");
  EXPECT_EQ(captions[1].text, "first class = best");
}

struct StyleCase {
  const char* className;
  const char* name;
};

TEST(SamiScanner, StyleNamesComeFromTheRuleOfTheirClass) {
  const CSamiScanner scanner(
      "<SAMI><HEAD><STYLE><!--\r\n"
      "P { font-size:20pt; }\r\n"
      ".KRCC { Name:한국어; lang:ko-KR; }\r\n"
      ".NONAME { lang:xx; }\r\n"
      ".ENCC { Name: English; lang:en-US; }\r\n"
      ".KRCC { Name:두번째; }\r\n"
      ".Last {Name:Unterminated\r\n"
      "#Id { Name:아이디; }\r\n"
      "--></STYLE></HEAD><BODY>\r\n"
      "<SYNC Start=0><P Class=KRCC>.LATER { Name:본문; }");
  // Lookup ignores case and needs the whole class name. It keeps a leading space after the colon,
  // ends an unclosed rule's value at the line break, and ignores id selectors and any rule written
  // after the first SYNC.
  const StyleCase cases[] = {
      {"KRCC", "한국어"},  // the first rule wins
      {"krcc", "한국어"},
      {"ENCC", " English"},
      {"NONAME", ""},  // never the next rule's name
      {"KR", ""},
      {"LAST", "Unterminated"},
      {"Id", ""},
      {"LATER", ""},  // the style sheet stands before the captions
      {"", ""},
  };
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(c.className);
    EXPECT_EQ(scanner.StyleName(c.className), c.name);
  }
}

}  // namespace
