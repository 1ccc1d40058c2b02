// A web movie served more slowly than at once: Play given before the movie's
// start has arrived is kept and plays as soon as it can, the position rises
// and the page's timed links fire on time; a Pause that follows it keeps the
// movie still.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <variant>

#include "droviplayer/drovi_player_ctrl.h"
#include "tests/droviplayer/drovi_player_ctrl_fixtures.h"
#include "tests/support/local_http_server.h"

namespace {

using Clock = std::chrono::steady_clock;

class DroviPlayerCtrlWebPlayThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(SharedQmvMovie().qmv.empty());
    m_home.Install();
    const std::string bytes = ReadFileBytes(SharedQmvMovie().qmv);
    m_server.SetPage("/movie.qmv", bytes);
    // Twice the bit rate: the movie arrives while it plays.
    CLocalHttpServer::Behaviour twice;
    twice.bytesPerSecond = static_cast<std::uint64_t>(2 * bytes.size() / (QmvRealMovie::kChunks * 0.25));
    m_server.SetBehaviour("/movie.qmv", twice);
    CPlayerParams params = LocalMovieParams(m_server.Url("/movie.qmv"));
    params.Set("Web", "1");
    params.Set("Link", "3,6,");
    params.Set("LinkNum", "2");
    params.Set("LinkScript", "f");
    m_control = std::make_unique<CDroviPlayerCtrl>(nullptr, params, &m_site);
    ASSERT_TRUE(m_control->HasPlayer());
  }

  void TearDown() override { m_control.reset(); }

  bool Navigated(const std::string& call) const {
    return std::find(m_site.navigated.begin(), m_site.navigated.end(), call) != m_site.navigated.end();
  }

  CPlayerHome m_home;
  CLocalHttpServer m_server;
  CRecordingSite m_site;
  std::unique_ptr<CDroviPlayerCtrl> m_control;
};

// Calls a method through the control's dispatch, as a page's script does.
long Call(CDroviPlayerCtrl& control, const char* name) {
  long id = 0;
  EXPECT_EQ(control.Dispatch()->GetIDsOfNames(name, &id), kS_OK) << name;
  DispVariant result;
  EXPECT_EQ(control.Dispatch()->Invoke(id, {}, &result), kS_OK) << name;
  return std::holds_alternative<long>(result) ? std::get<long>(result) : 0;
}

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

TEST_F(DroviPlayerCtrlWebPlayThreads, PlayBeforeTheMoviesStartArrivesPlaysItWithTimedLinks) {
  // Nothing of the movie is indexed yet: the download has only just begun.
  Call(*m_control, "Play");
  const Clock::time_point start = Clock::now();
  EXPECT_TRUE(m_control->Playing());

  long previous = 0;
  ASSERT_TRUE(ProcessEventsUntil([&] {
    const long pos = Call(*m_control, "GetCurrentPos");
    EXPECT_GE(pos, previous);
    previous = pos;
    return Navigated("f(3)");
  }, 8000)) << "position " << previous;
  // A link fires on the bar's 500 ms tick once the sound chunk at its
  // position (3 s: chunk 11, heard from 2.5 s) has been handed to the
  // output, which holds up to three chunks (0.75 s) ahead of what is heard.
  const double third = SecondsSince(start);
  EXPECT_GE(third, 1.5);
  EXPECT_LE(third, 4.5);
  EXPECT_GE(previous, 1);

  ASSERT_TRUE(ProcessEventsUntil([&] { return Navigated("f(6)"); }, 8000));
  const double sixth = SecondsSince(start);
  EXPECT_GE(sixth, 4.5);
  EXPECT_LE(sixth, 7.5);
  EXPECT_FALSE(m_control->Failed());
}

TEST_F(DroviPlayerCtrlWebPlayThreads, PauseAfterAnEarlyPlayKeepsTheMovieStill) {
  Call(*m_control, "Play");
  Call(*m_control, "Pause");
  EXPECT_FALSE(m_control->Playing());
  ASSERT_TRUE(ProcessEventsUntil([&] { return m_control->PictureShown() && m_control->IndexedChunks() >= 8; }, 10000));
  // Long enough for a kept Play to have moved the position.
  ProcessEventsUntil([] { return false; }, 1500);
  EXPECT_EQ(Call(*m_control, "GetCurrentPos"), 0);
  EXPECT_TRUE(m_site.navigated.empty());
}

}  // namespace
