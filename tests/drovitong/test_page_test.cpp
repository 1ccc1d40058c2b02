// The web movie's test page: its bytes for the defaults with a local file,
// Web and Take, the escaping of the movie text, the codebase from the
// product host, nothing written without a movie or a page, a page that
// cannot be written, and the player host's start.
#include "drovitong/export/test_page.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

#include "platform/paths.h"
#include "platform/product.h"
#include "tests/support/child_state.h"
#include "tests/support/isolated_home.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_for.h"

namespace {

using namespace std::chrono_literals;

// The codebase handed directly to TestPageBytes. It is the one written into kDefaultPage.
constexpr const char* kDefaultCodebase = "http://www.orvanta.co.kr/DroviPlayer.ocx#version=1,0,0,0";

// The page of the defaults with the local file "/m/영화 1.qmv", byte for byte.
constexpr const char* kDefaultPage =
    "<HTML><HEAD><TITLE>/m/영화 1.qmv</TITLE></HEAD><BODY>\r\n"
    "<OBJECT NAME=\"DroView\" \r\n"
    "codebase=\"http://www.orvanta.co.kr/DroviPlayer.ocx#version=1,0,0,0\" \r\n"
    "CLASSID=\"CLSID:234791BA-FD6A-4F58-A633-C8AC37F5B559\" \r\n"
    "width=\"640\" height=\"412\"> \r\n"
    "<PARAM NAME=\"Width\" value=\"640\"> \r\n"
    "<PARAM NAME=\"Height\" value=\"400\"> \r\n"
    "<PARAM NAME=\"Src\" value=\"/m/영화 1.qmv\"> \r\n"
    "<PARAM NAME=\"Web\" value=\"0\"> \r\n"
    "<PARAM NAME=\"Take\" value=\"0\"> \r\n"
    "<PARAM NAME=\"Subnail\" value=\"5\"> \r\n"
    "<PARAM NAME=\"Protect\" value=\"0\"> \r\n"
    "<PARAM NAME=\"Link\" value=\"0\"> \r\n"
    "<PARAM NAME=\"LinkNum\" value=\"0\"> \r\n"
    "<PARAM NAME=\"LinkScript\" value=\"0\"> \r\n"
    "</OBJECT>\r\n"
    "</BODY>\r\n"
    "</HTML>\r\n";

// TestPageValues keeps its defaults, which kDefaultPage shows as 640 by 400, five thumbnails and
// Take off. The movie is local, and its name holds non-ASCII text and a space.
TestPageValues LocalDefaults(const std::string& page = "/p/test.html") {
  TestPageValues values;
  values.movie = "/m/영화 1.qmv";
  values.local = true;
  values.page = page;
  return values;
}

// Records the host's starts instead of starting one.
class CHostStartRecorder {
 public:
  // Installs a host start that records each page and returns failure. nullopt counts as started,
  // and a string is the error shown in parentheses in the box. The previous start is kept and put
  // back on destruction.
  explicit CHostStartRecorder(std::optional<std::string> failure = std::nullopt)
      : m_previous(SetPlayerHostStart([this, failure](const std::string& page) {
          pages.push_back(page);
          return failure;
        })) {}
  ~CHostStartRecorder() { SetPlayerHostStart(std::move(m_previous)); }

  std::vector<std::string> pages;

 private:
  PlayerHostStart m_previous;
};

TEST(TestPageText, TheDefaultsWithALocalFileAreThePagesBytes) {
  EXPECT_EQ(TestPageBytes(LocalDefaults(), kDefaultCodebase), kDefaultPage);
}

struct PageLineCase {
  const char* name;
  void (*change)(TestPageValues&);
  std::vector<std::string> lines;  // lines the page holds
};
// Lets gtest print a case by its name.
void PrintTo(const PageLineCase& c, std::ostream* os) { *os << c.name; }

class TestPageLines : public ::testing::TestWithParam<PageLineCase> {};

TEST_P(TestPageLines, CarryTheValues) {
  TestPageValues values = LocalDefaults();
  GetParam().change(values);
  const std::string page = TestPageBytes(values, kDefaultCodebase);
  // Each expected line must appear in the page followed by CR LF.
  for (const std::string& line : GetParam().lines) EXPECT_NE(page.find(line + "\r\n"), std::string::npos) << line;
  // Every line ends in CR LF, and no bare LF is left.
  std::size_t lineFeeds = 0;
  for (std::size_t i = 0; i < page.size(); ++i) {
    if (page[i] != '\n') continue;
    ++lineFeeds;
    EXPECT_TRUE(i > 0 && page[i - 1] == '\r');
  }
  // kDefaultPage has 18 lines, so no case adds or drops a line.
  EXPECT_EQ(lineFeeds, 18u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TestPageLines,
    ::testing::Values(
        PageLineCase{"AnAddressGivesWeb1",
                     [](TestPageValues& v) {
                       v.movie = "http://example.org/movie.qmv";
                       // A non-local movie sets Web to 1, and the address goes into Src unchanged.
                       v.local = false;
                     },
                     {"<PARAM NAME=\"Web\" value=\"1\"> ",
                      "<PARAM NAME=\"Src\" value=\"http://example.org/movie.qmv\"> "}},
        PageLineCase{"TakeCheckedGives1", [](TestPageValues& v) { v.take = true; },
                     {"<PARAM NAME=\"Take\" value=\"1\"> "}},
        PageLineCase{"SizeAndThumbnails",
                     [](TestPageValues& v) {
                       // Values are written as given. The object's height is Height plus 12, so 0
                       // gives 12 and the default 400 gives 412.
                       v.width = 2048;
                       v.height = 0;
                       v.thumbnails = 100;
                     },
                     {"width=\"2048\" height=\"12\"> ", "<PARAM NAME=\"Width\" value=\"2048\"> ",
                      "<PARAM NAME=\"Height\" value=\"0\"> ", "<PARAM NAME=\"Subnail\" value=\"100\"> "}},
        PageLineCase{"QuoteLessAndAmpersandAreEntities", [](TestPageValues& v) { v.movie = "a\"b<c>&d"; },
                     {"<HTML><HEAD><TITLE>a&quot;b&lt;c&gt;&amp;d</TITLE></HEAD><BODY>",
                      "<PARAM NAME=\"Src\" value=\"a&quot;b&lt;c&gt;&amp;d\"> "}},
        PageLineCase{"AnEntityTypedIsWrittenAsText", [](TestPageValues& v) { v.movie = "&amp; 'x'"; },
                     {"<PARAM NAME=\"Src\" value=\"&amp;amp; 'x'\"> "}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TestPageEscaping, OnlyTheFourCharactersChange) {
  EXPECT_EQ(EscapeHtmlText("a\"b<c>&d"), "a&quot;b&lt;c&gt;&amp;d");
  // Non-ASCII text, question mark, semicolon, equals sign and single quotes pass unchanged. Empty
  // input gives empty output.
  EXPECT_EQ(EscapeHtmlText("/m/영화 1.qmv?x=1;y='2'"), "/m/영화 1.qmv?x=1;y='2'");
  EXPECT_EQ(EscapeHtmlText(""), "");
}

class TestPageWriteTest : public ::testing::Test {
 protected:
  std::string Page() const { return m_home.Root() + "project/test.html"; }
  // Runs after m_home is built, so the project folder exists inside the isolated home for every
  // case.
  TestPageWriteTest() { paths::MakeFolder(m_home.Root() + "project/"); }

  CIsolatedHome m_home;
};

TEST_F(TestPageWriteTest, OkWritesThePageWholeAndOpensItInTheHost) {
  // A longer older page makes a partial overwrite visible, because any leftover bytes would break
  // the exact comparison below.
  WriteFileBytes(Page(), std::string(5000, 'x'));  // an older, longer page is replaced whole
  CHostStartRecorder host;
  CMessageBoxRecorder boxes;
  EXPECT_EQ(WriteAndOpenTestPage(LocalDefaults(Page())), ETestPageResult::kWritten);
  EXPECT_EQ(ReadFileBytes(Page()), kDefaultPage);
  EXPECT_EQ(host.pages, std::vector<std::string>{Page()});
  EXPECT_TRUE(boxes.Boxes().empty());
  // Only test.html is left in the folder, so no temporary or backup file remains beside the page.
  EXPECT_EQ(FilesIn(m_home.Root() + "project/"), std::vector<std::string>{"test.html"});
}

TEST_F(TestPageWriteTest, TheCodebaseFollowsTheProductHost) {
  // The user store's updatehost value becomes the front of the codebase, followed by the same
  // player file and version suffix.
  m_home.WriteUserStore("[Software\\drovi]\nupdatehost=https://movies.example.com/orvanta\n");
  CHostStartRecorder host;
  ASSERT_EQ(WriteAndOpenTestPage(LocalDefaults(Page())), ETestPageResult::kWritten);
  EXPECT_NE(ReadFileBytes(Page()).find(
                "codebase=\"https://movies.example.com/orvanta/DroviPlayer.ocx#version=1,0,0,0\" \r\n"),
            std::string::npos);
}

TEST_F(TestPageWriteTest, AnEmptyMovieOrPageWritesAndOpensNothing) {
  CHostStartRecorder host;
  CMessageBoxRecorder boxes;
  TestPageValues noMovie = LocalDefaults(Page());
  noMovie.movie.clear();
  TestPageValues noPage = LocalDefaults("");
  // An empty movie or an empty page path returns kNothing, with no file written, no box and no
  // host start.
  EXPECT_EQ(WriteAndOpenTestPage(noMovie), ETestPageResult::kNothing);
  EXPECT_EQ(WriteAndOpenTestPage(noPage), ETestPageResult::kNothing);
  EXPECT_FALSE(paths::FileExists(Page()));
  EXPECT_TRUE(host.pages.empty());
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(TestPageWriteTest, APageThatCannotBeWrittenShowsTheBoxAndOpensNothing) {
  const std::string readOnly = m_home.Root() + "read-only/";
  paths::MakeFolder(readOnly);
  ::chmod(readOnly.c_str(), 0555);
  const std::string folderPage = m_home.Root() + "a folder.html";
  paths::MakeFolder(folderPage);
  // A page in a folder that does not exist and a page path that is itself a folder both fail to
  // write.
  std::vector<std::string> pages = {m_home.Root() + "missing/test.html", folderPage};
  // Root writes into a read-only folder all the same.
  if (::geteuid() != 0) pages.push_back(readOnly + "test.html");
  for (const std::string& page : pages) {
    SCOPED_TRACE(page);
    CHostStartRecorder host;
    CMessageBoxRecorder boxes;
    // Each failure shows exactly one box naming the page and starts no host.
    EXPECT_EQ(WriteAndOpenTestPage(LocalDefaults(page)), ETestPageResult::kNotSaved);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, page + " 파일을 저장할 수 없습니다.");
    EXPECT_TRUE(host.pages.empty());
  }
  // Nothing was left in the read-only folder.
  EXPECT_TRUE(FilesIn(readOnly).empty());
  ::chmod(readOnly.c_str(), 0755);
}

TEST_F(TestPageWriteTest, AHostThatCannotStartShowsTheBox) {
  CHostStartRecorder host("no host");
  CMessageBoxRecorder boxes;
  // The page is written before the host is started, so a failed start still leaves the whole page.
  EXPECT_EQ(WriteAndOpenTestPage(LocalDefaults(Page())), ETestPageResult::kHostFailed);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "플레이어 프로그램을 실행할 수 없습니다. (no host)");
  EXPECT_EQ(ReadFileBytes(Page()), kDefaultPage);
}

TEST_F(TestPageWriteTest, TheInstalledHostIsStartedWithThePageFromTheSoftwareFolder) {
  const std::string software = m_home.Root() + "software/";
  paths::MakeFolder(software);
  const std::string log = m_home.Root() + "host-arguments";
  CMessageBoxRecorder boxes;
  // Without the software folder.
  EXPECT_EQ(WriteAndOpenTestPage(LocalDefaults(Page())), ETestPageResult::kHostFailed);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text,
            std::string("플레이어 프로그램을 실행할 수 없습니다. (") + std::strerror(ENOENT) + ")");
  // With it, but no host there.
  m_home.WriteUserStore("[Software\\drovi]\nsoftware=" + software + "\n");
  const std::string hostPath = software + kPlayerHostProgramName;
  // With the folder set but no host file in it, the error names the host path before ENOENT's
  // message.
  EXPECT_EQ(WriteAndOpenTestPage(LocalDefaults(Page())), ETestPageResult::kHostFailed);
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(boxes.Boxes()[1].text,
            "플레이어 프로그램을 실행할 수 없습니다. (" + hostPath + ": " + std::strerror(ENOENT) + ")");
  // A host there.
  WriteShellScript(hostPath, "for a in \"$@\"; do printf '[%s]' \"$a\"; done > '" + log + ".part'\nmv '" + log +
                                 ".part' '" + log + "'\n");
  EXPECT_EQ(WriteAndOpenTestPage(LocalDefaults(Page())), ETestPageResult::kWritten);
  // The script writes to a .part file and then renames it, so the log appears only once it is
  // complete.
  ASSERT_TRUE(WaitFor([&] { return paths::FileExists(log); }, 20s, "the host's start"));
  // The host gets exactly one argument, the page path.
  EXPECT_EQ(ReadFileBytes(log), "[" + Page() + "]");
  // A successful start adds no box.
  EXPECT_EQ(boxes.Boxes().size(), 2u);
}

}  // namespace
