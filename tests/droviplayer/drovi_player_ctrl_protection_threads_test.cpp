// The protection page fetched from a loopback server: each kind of page, a
// missing one, a server that never answers while the control keeps painting,
// and destruction while the fetch runs.
#include "droviplayer/drovi_player_ctrl.h"

#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "droviplayer/player_ctrl_texts.h"
#include "droviplayer/protection_page.h"
#include "tests/droviplayer/drovi_player_ctrl_fixtures.h"
#include "tests/support/local_http_server.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/wait_for.h"

namespace {

using namespace std::chrono_literals;

// Each test gets a fresh player home, which SetUp installs, plus a loopback server and a recorder
// of message boxes, all torn down with the test.
class DroviPlayerCtrlProtectionThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    // The shared movie is built once; an empty path means it could not be made, and every case
    // below would then fail for that reason instead.
    ASSERT_FALSE(SharedQmvMovie().qmv.empty());
    m_home.Install();
  }

  std::unique_ptr<CDroviPlayerCtrl> Make(const std::string& path) {
    CPlayerParams params = LocalMovieParams(m_server.Url(path));
    // Protect=1 makes Src the address of a protection page, which the control fetches first and
    // reads for the movie's address.
    params.Set("Protect", "1");
    return std::make_unique<CDroviPlayerCtrl>(nullptr, params, nullptr);
  }

  CPlayerHome m_home;
  CLocalHttpServer m_server;
  CMessageBoxRecorder m_boxes;
};

TEST_F(DroviPlayerCtrlProtectionThreads, PagesDecideWhatPlays) {
  const std::string movie = SharedQmvMovie().qmv;
  struct Case {
    const char* name;
    std::string page;
    bool failed;
    std::string text;
  };
  // Each case gets its own path, so a later control cannot be served an earlier page. The last
  // case is a valid page followed by 10240 spaces, and it must be rejected as bad syntax just like
  // a page with no tag at all.
  const std::vector<Case> cases = {
      {"good", "<SRC>" + movie + "</SRC><MSG>환영합니다</MSG>", false, ""},
      {"ERROR", "<SRC>ERROR</SRC><MSG>회원만 볼 수 있습니다</MSG>", true, "회원만 볼 수 있습니다"},
      {"no SRC", "<A>" + movie + "</A><MSG>x</MSG>", true, kProtectionNoSrcText},
      {"no MSG", "<SRC>" + movie + "</SRC><B>x</B>", true, kProtectionNoMsgText},
      {"no <", movie, true, kProtectionSyntaxText},
      {"10240 bytes", "<SRC>" + movie + "</SRC><MSG>x</MSG>" + std::string(10240, ' '), true,
       kProtectionSyntaxText},
  };
  int page = 0;
  for (const Case& c : cases) {
    const std::string path = "/page" + std::to_string(++page);
    m_server.SetPage(path, c.page);
    const auto control = Make(path);
    EXPECT_TRUE(control->Fetching()) << c.name;
    // Fetching is true right after construction, so the fetch runs off the calling thread; events
    // are pumped until its result is delivered.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !control->Fetching(); }, 10000)) << c.name;
    EXPECT_EQ(control->Failed(), c.failed) << c.name;
    EXPECT_EQ(control->StatusText(), c.text) << c.name;
    EXPECT_EQ(control->Properties().src, m_server.Url(path)) << "the tag keeps the page's address";
    if (!c.failed) {
      EXPECT_EQ(control->MovieAddress(), movie) << c.name;
      EXPECT_TRUE(control->HasPlayer()) << c.name;
      // Only a page with both SRC and MSG builds a player, and the first picture must then appear
      // from the movie the page named.
      EXPECT_TRUE(ProcessEventsUntil([&] { return control->PictureShown(); }, 20000)) << c.name;
    } else {
      EXPECT_FALSE(control->HasPlayer()) << c.name;
    }
  }
  // Bad page content only sets the status text; no case raises a message box.
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(DroviPlayerCtrlProtectionThreads, AMissingPageIsNotFoundWithOneBox) {
  const auto control = Make("/missing");
  ASSERT_TRUE(ProcessEventsUntil([&] { return !control->Fetching(); }, 10000));
  EXPECT_TRUE(control->Failed());
  EXPECT_EQ(control->StatusText(), kMovieNotFoundText);
  // The box may arrive after Fetching ends, so events are pumped for up to two seconds before
  // counting; exactly one box must carry the server's 404.
  ProcessEventsUntil([&] { return !m_boxes.Boxes().empty(); }, 2000);
  ASSERT_EQ(m_boxes.Boxes().size(), 1u);
  EXPECT_NE(m_boxes.Boxes()[0].text.find("404"), std::string::npos) << m_boxes.Boxes()[0].text;
}

TEST_F(DroviPlayerCtrlProtectionThreads, AStalledServerLeavesTheControlPainting) {
  m_server.SetStall(true);
  const auto control = Make("/stall");
  control->show();
  const auto start = std::chrono::steady_clock::now();
  int paints = 0;
  // For 1.5 s the control is grabbed and events are pumped in 100 ms slices; at least five
  // non-null grabs show that painting goes on while the stalled fetch is still pending.
  while (std::chrono::steady_clock::now() - start < 1500ms) {
    const QImage shown = control->grab().toImage();
    if (!shown.isNull()) ++paints;
    ProcessEventsUntil([] { return false; }, 100);
  }
  EXPECT_GE(paints, 5);
  EXPECT_TRUE(control->Fetching());
}

TEST_F(DroviPlayerCtrlProtectionThreads, DestructionDuringTheFetchEndsIt) {
  m_server.SetStall(true);
  auto control = Make("/stall");
  // Waiting until the server has seen the request makes sure the reset below meets a fetch in
  // flight, not one that has yet to start.
  ASSERT_TRUE(WaitFor([&] { return m_server.Requests() >= 1; }, 5s, "the request"));
  CWatchdog watchdog("destruction during the fetch", 20s);
  // The watchdog ends a hung destruction after 20 s, while the reset itself must finish within 2
  // s.
  const auto took = Timed([&] { control.reset(); });
  EXPECT_LT(took, 2s);
  ProcessEventsUntil([] { return false; }, 200);
  EXPECT_TRUE(m_boxes.Boxes().empty()) << "an aborted fetch reports nothing";
}

}  // namespace
