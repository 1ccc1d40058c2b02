// The host's page reader: OBJECT tags as the editor's test page and the
// player's tag dialog write them, and as people write them by hand.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/product.h"
#include "platform/text_encoding.h"
#include "playerhost/object_tag_parser.h"
#include "tests/support/non_regular_files.h"
#include "tests/support/temp_dir.h"

namespace {

using Params = std::vector<std::pair<std::string, std::string>>;

// The editor's test page for a local movie at 640 × 400, line by line with
// CR LF.
std::string EditorTestPage(const std::string& movie) {
  // Every line ends in CR LF, so the OBJECT tag's attributes and PARAMs are split across line
  // breaks.
  std::string page;
  for (const std::string& line : {
           "<HTML><HEAD><TITLE>" + movie + "</TITLE></HEAD><BODY>",
           std::string("<OBJECT NAME=\"DroView\" "),
           std::string("codebase=\"http://www.orvanta.co.kr/DroviPlayer.ocx#version=1,0,0,0\" "),
           std::string("CLASSID=\"CLSID:234791BA-FD6A-4F58-A633-C8AC37F5B559\" "),
           std::string("width=\"640\" height=\"412\"> "),
           std::string("<PARAM NAME=\"Width\" value=\"640\"> "),
           std::string("<PARAM NAME=\"Height\" value=\"400\"> "),
           "<PARAM NAME=\"Src\" value=\"" + movie + "\"> ",
           std::string("<PARAM NAME=\"Web\" value=\"0\"> "),
           std::string("<PARAM NAME=\"Take\" value=\"0\"> "),
           std::string("<PARAM NAME=\"Subnail\" value=\"5\"> "),
           std::string("<PARAM NAME=\"Protect\" value=\"0\"> "),
           std::string("<PARAM NAME=\"Link\" value=\"0\"> "),
           std::string("<PARAM NAME=\"LinkNum\" value=\"0\"> "),
           std::string("<PARAM NAME=\"LinkScript\" value=\"0\"> "),
           std::string("</OBJECT>"), std::string("</BODY>"), std::string("</HTML>")})
    page += line + "\r\n";
  return page;
}

// The player's tag dialog's one-line tag.
const char kDialogTag[] =
    "<OBJECT NAME=\"DroView\" codebase=\"http://www.orvanta.co.kr/DroviPlayer.ocx#version=1,0,0,0\" "
    "CLASSID=\"CLSID:234791BA-FD6A-4F58-A633-C8AC37F5B559\" width=\"320\" height=\"252\"> "
    "<PARAM NAME=\"Width\" value=\"320\"> <PARAM NAME=\"Height\" value=\"240\"> "
    "<PARAM NAME=\"Src\" value=\"http://host/a.qmv\"><PARAM NAME=\"Web\" value=\"1\"> "
    "<PARAM NAME=\"Take\" value=\"1\"> <PARAM NAME=\"Subnail\" value=\"5\"> "
    "<PARAM NAME=\"Protect\" value=\"0\"> <PARAM NAME=\"Link\" value=\"10,20,\"> "
    "<PARAM NAME=\"LinkNum\" value=\"2\"> <PARAM NAME=\"LinkScript\" value=\"f\"> </OBJECT> ";

// One parse case: the page text and what ParseHostPage must find in it, named for test listings.
struct PageCase {
  const char* name;
  std::string text;
  std::string title;
  // Per object: class id, width, height (-1: none), params.
  struct Object {
    std::string classId;
    int width;
    int height;
    Params params;
  };
  std::vector<Object> objects;
};

// The case's name in test listings instead of its bytes.
void PrintTo(const PageCase& c, std::ostream* out) { *out << c.name; }

const std::vector<PageCase>& PageCases() {
  // A missing TITLE gives an empty title, and class ids keep their case. Quotes may be single,
  // double or absent, and a bare value runs up to '>', slash included. Entities decode, but
  // unknown, zero, surrogate and bare ones stay. Blanks and braces around a class id go, and a
  // PARAM outside any OBJECT is dropped. A class id without CLSID: gives an empty one, and a
  // non-numeric size gives none. A comment hides its tag, and a new OBJECT ends an unclosed one.
  static const std::vector<PageCase> cases = {
      {"EditorTestPage", EditorTestPage("C:/movies/강의.qmv"), "C:/movies/강의.qmv",
       {{kPlayerClassId, 640, 412,
         {{"Width", "640"}, {"Height", "400"}, {"Src", "C:/movies/강의.qmv"}, {"Web", "0"},
          {"Take", "0"}, {"Subnail", "5"}, {"Protect", "0"}, {"Link", "0"}, {"LinkNum", "0"},
          {"LinkScript", "0"}}}}},
      {"DialogOneLineTag", kDialogTag, "",
       {{kPlayerClassId, 320, 252,
         {{"Width", "320"}, {"Height", "240"}, {"Src", "http://host/a.qmv"}, {"Web", "1"},
          {"Take", "1"}, {"Subnail", "5"}, {"Protect", "0"}, {"Link", "10,20,"},
          {"LinkNum", "2"}, {"LinkScript", "f"}}}}},
      {"LowerCase",
       "<html><title>t</title><object classid=\"clsid:234791ba-fd6a-4f58-a633-c8ac37f5b559\" "
       "width=\"64\" height=\"60\"><param name=\"Src\" value=\"a.qmv\"></object></html>",
       "t",
       {{"234791ba-fd6a-4f58-a633-c8ac37f5b559", 64, 60, {{"Src", "a.qmv"}}}}},
      {"SingleQuotesAndBareValues",
       "<Object ClassId='CLSID:{ABC}' WIDTH=100 Height = '50' ><Param Name='Src' Value='x \"y\" "
       "z'><PARAM NAME=Web VALUE=1 ><PARAM NAME=Link value=3,6,/></Object>",
       "",
       {{"ABC", 100, 50, {{"Src", "x \"y\" z"}, {"Web", "1"}, {"Link", "3,6,/"}}}}},
      {"Entities",
       "<TITLE>A &amp; B &lt;1&gt;</TITLE><OBJECT CLASSID=\"CLSID:X\">"
       "<PARAM NAME=\"Src\" value=\"http://h/m.qmv?a=1&amp;b=&quot;2&quot;\">"
       "<PARAM NAME=\"LinkScript\" value=\"&#104;&#x69;&#44608;\">"
       "<PARAM NAME=\"Raw\" value=\"a &unknown; &#0; &#xD800; & b\"></OBJECT>",
       "A & B <1>",
       {{"X", -1, -1,
         {{"Src", "http://h/m.qmv?a=1&b=\"2\""}, {"LinkScript", "hi김"},
          {"Raw", "a &unknown; &#0; &#xD800; & b"}}}}},
      {"BracesAndBlanks",
       "<OBJECT CLASSID=\" CLSID: {234791BA-FD6A-4F58-A633-C8AC37F5B559} \"></OBJECT>"
       "<OBJECT CLASSID=\"clsid:{{a} }\"></OBJECT>",
       "", {{kPlayerClassId, -1, -1, {}}, {"a", -1, -1, {}}}},
      {"TwoObjects",
       "<OBJECT CLASSID=\"CLSID:A\" width=1 height=2><PARAM NAME=\"P\" value=\"1\"></OBJECT>"
       "<PARAM NAME=\"Outside\" value=\"x\">"
       "<OBJECT CLASSID=\"CLSID:B\" width=3 height=4><PARAM NAME=\"Q\" value=\"2\"></OBJECT>",
       "",
       {{"A", 1, 2, {{"P", "1"}}}, {"B", 3, 4, {{"Q", "2"}}}}},
      {"NoClassIdOrNoPrefix",
       "<OBJECT width=\"10\" height=\"junk\"><PARAM NAME=\"A\"></OBJECT>"
       "<OBJECT CLASSID=\"234791BA-FD6A-4F58-A633-C8AC37F5B559\"></OBJECT>",
       "",
       {{"", 10, -1, {{"A", ""}}}, {"", -1, -1, {}}}},
      {"UnclosedObjectAndComment",
       "<!-- <OBJECT CLASSID=\"CLSID:HIDDEN\"> --><OBJECT CLASSID=\"CLSID:A\"><PARAM NAME=\"P\" "
       "value=\"1\"><OBJECT CLASSID=\"CLSID:B\"><PARAM NAME=\"Q\" value=\"unterminated",
       "",
       {{"A", -1, -1, {{"P", "1"}}}, {"B", -1, -1, {{"Q", "unterminated"}}}}},
  };
  // Built once on first use; the static keeps the vector alive for ValuesIn and the instantiated
  // tests.
  return cases;
}

// Each PageCase becomes its own test of the TEST_P below.
class HostPageParser : public ::testing::TestWithParam<PageCase> {};

TEST_P(HostPageParser, FindsEveryObjectWithItsParams) {
  const PageCase& expected = GetParam();
  // Parses text directly; reading and decoding files is left to the HostPageFile tests.
  const HostPage page = ParseHostPage(expected.text);
  EXPECT_EQ(page.title, expected.title);
  ASSERT_EQ(page.objects.size(), expected.objects.size());
  for (size_t i = 0; i < page.objects.size(); ++i) {
    const ObjectTag& object = page.objects[i];
    const PageCase::Object& want = expected.objects[i];
    EXPECT_EQ(object.classId, want.classId) << i;
    // An absent width or height compares as -1, as the table writes it.
    EXPECT_EQ(object.width.value_or(-1), want.width) << i;
    EXPECT_EQ(object.height.value_or(-1), want.height) << i;
    // Params compare as an ordered list of pairs, so the page's PARAM order must be kept.
    EXPECT_EQ(object.params, want.params) << i;
  }
}

// Names each instance after its case; gtest accepts only letters, digits and underscores in these
// names, which every case name keeps to.
INSTANTIATE_TEST_SUITE_P(Pages, HostPageParser, ::testing::ValuesIn(PageCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The same page is written once as UTF-8 with a byte order mark and once converted to CP949. Both
// must read back to the same UTF-8 title and Src value.
TEST(HostPageFile, ReadsUtf8WithMarkAndCp949) {
  CTempDir dir;
  const std::string page = EditorTestPage("동영상.qmv");
  // The three leading bytes are the UTF-8 byte order mark, which must not end up in the title.
  WriteFileBytes(dir.File("utf8.html"), "\xEF\xBB\xBF" + page);
  WriteFileBytes(dir.File("cp949.html"), Utf8ToCp949(page));
  for (const char* name : {"utf8.html", "cp949.html"}) {
    const std::optional<HostPage> read = ReadHostPage(dir.File(name));
    ASSERT_TRUE(read) << name;
    EXPECT_EQ(read->title, "동영상.qmv") << name;
    ASSERT_EQ(read->objects.size(), 1u) << name;
    // Src is the third PARAM of the editor page, after Width and Height.
    EXPECT_EQ(read->objects[0].params[2], (std::pair<std::string, std::string>("Src", "동영상.qmv")))
        << name;
  }
}

// A file that does not exist gives no page at all, not an empty page.
TEST(HostPageFile, MissingFileIsNotAPage) {
  CTempDir dir;
  EXPECT_FALSE(ReadHostPage(dir.File("missing.html")));
}

TEST(HostPageFile, NonRegularFilesAreNoPageAndAreNotRead) {
  // A fresh directory for each kind, so each non-regular file is made at the same page.html path.
  for (const ENonRegularFile kind : kNonRegularFiles) {
    CTempDir dir;
    MakeNonRegularFile(dir.File("page.html"), kind);
    // Starts true, so the check fails unless ReadHostPage ran and returned no page.
    bool read = true;
    ExpectReadEndsWithFlatMemory([&] { read = ReadHostPage(dir.File("page.html")).has_value(); },
                                 "the page reader on " + NonRegularFileName(kind));
    EXPECT_FALSE(read) << NonRegularFileName(kind);
  }
}

TEST(HtmlEntities, DecodeOnlyWhatTheyName) {
  // Named entities match in any case. Numeric ones take decimal or x/X hex up to 1114111, the
  // highest Unicode code point, which becomes four UTF-8 bytes. A number past that, an empty
  // number, a bare & or a name without its semicolon stays as written.
  const std::pair<const char*, const char*> cases[] = {
      {"&amp;&lt;&gt;&quot;", "&<>\""},
      {"&AMP;", "&"},
      {"&#65;&#x42;&#X43;", "ABC"},
      {"&#1114111;", "\xF4\x8F\xBF\xBF"},
      {"&#1114112;", "&#1114112;"},
      {"&#;&#x;&", "&#;&#x;&"},
      {"a&ampb", "a&ampb"},
  };
  for (const auto& [text, decoded] : cases) EXPECT_EQ(DecodeHtmlEntities(text), decoded) << text;
}

}  // namespace
