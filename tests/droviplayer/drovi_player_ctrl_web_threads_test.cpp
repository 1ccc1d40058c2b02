// Web movies: the control plays from the download's cache file while it
// grows, reports a broken download as a movie not found, and on destruction
// stops the download and leaves no cache file behind.
#include "droviplayer/drovi_player_ctrl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "droviplayer/player_ctrl_texts.h"
#include "droviplayer/protection_page.h"
#include "tests/droviplayer/drovi_player_ctrl_fixtures.h"
#include "tests/droviplayer/drovi_player_ctrl_trickle_download.h"
#include "tests/support/local_http_server.h"

namespace {

using namespace std::chrono_literals;

// Each test gets an installed player home and a temporary directory that holds the cache file
// movie.qtm.
class DroviPlayerCtrlWebThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(SharedQmvMovie().qmv.empty());
    m_home.Install();
  }

  void Open(std::size_t piece, std::chrono::milliseconds every, std::size_t failAfter = SIZE_MAX) {
    // This address is only recorded: the download that makeDownload returns reads the shared local
    // movie instead.
    CPlayerParams params = LocalMovieParams("http://127.0.0.1:9/movie.qmv");
    params.Set("Web", "1");
    PlayerCtrlServices services = DefaultPlayerCtrlServices();
    // The lambda captures piece, every and failAfter by value and the fixture through this, and it
    // records the address the control asks for.
    services.makeDownload = [=, this](const std::string& url) -> std::unique_ptr<IPlayerDownload> {
      m_url = url;
      return std::make_unique<CTrickleDownload>(SharedQmvMovie().qmv, m_dir.File("movie.qtm"), piece, every,
                                                failAfter);
    };
    m_control = std::make_unique<CDroviPlayerCtrl>(nullptr, params, nullptr, services);
  }

  CPlayerHome m_home;
  CTempDir m_dir;
  std::string m_url;
  std::unique_ptr<CDroviPlayerCtrl> m_control;
};

TEST_F(DroviPlayerCtrlWebThreads, TheMoviePlaysFromItsGrowingCache) {
  // The download writes 8192-byte pieces every 10 ms. The picture must show and every chunk must
  // be indexed from the growing cache, and then a click on the play button at (5,405) starts
  // playback.
  Open(8192, 10ms);
  EXPECT_EQ(m_url, "http://127.0.0.1:9/movie.qmv");
  ASSERT_TRUE(m_control->HasPlayer());
  EXPECT_EQ(m_control->CacheFile(), m_dir.File("movie.qtm"));
  ASSERT_TRUE(ProcessEventsUntil([&] { return m_control->PictureShown(); }, 20000));
  ASSERT_TRUE(ProcessEventsUntil([&] { return m_control->IndexedChunks() == QmvRealMovie::kChunks; }, 30000));
  ClickAt(m_control.get(), 5, 405);
  EXPECT_TRUE(m_control->Playing());
  EXPECT_FALSE(m_control->Failed());
}

TEST_F(DroviPlayerCtrlWebThreads, ABrokenDownloadIsAMovieNotFound) {
  // With 8-byte pieces and failAfter 16, two pieces are written and the download then fails,
  // before the movie's start can be read; the control reports the movie as not found.
  Open(8, 1ms, 16);
  ASSERT_TRUE(ProcessEventsUntil([&] { return m_control->Failed(); }, 20000));
  EXPECT_EQ(m_control->StatusText(), kMovieNotFoundText);
}

TEST_F(DroviPlayerCtrlWebThreads, WithoutADownloadTheMovieIsNotFound) {
  CPlayerParams params = LocalMovieParams("http://127.0.0.1:9/movie.qmv");
  params.Set("Web", "1");
  PlayerCtrlServices services = DefaultPlayerCtrlServices();
  // A null download fails the control in its constructor.
  services.makeDownload = [](const std::string&) { return std::unique_ptr<IPlayerDownload>(); };
  CDroviPlayerCtrl control(nullptr, params, nullptr, services);
  EXPECT_TRUE(control.Failed());
  EXPECT_EQ(control.StatusText(), kMovieNotFoundText);
}

TEST_F(DroviPlayerCtrlWebThreads, DestructionWhileDownloadingStopsItAndDeletesTheCache) {
  // At 2048 bytes every 50 ms the download is still running when the reset comes, and the cache
  // must be gone as soon as the reset returns.
  Open(2048, 50ms);
  const std::string cache = m_control->CacheFile();
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::file_size(cache) > 0; }, 10s, "the first bytes"));
  CWatchdog watchdog("destruction while downloading", 20s);
  const auto took = Timed([&] { m_control.reset(); });
  EXPECT_LT(took, 2s);
  EXPECT_FALSE(std::filesystem::exists(cache));
}

// The installed download and page fetch against a loopback server.
class DroviPlayerCtrlServedThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(SharedQmvMovie().qmv.empty());
    m_home.Install();
    m_server.SetPage("/movie.qmv", ReadFileBytes(SharedQmvMovie().qmv));
    // The page's SRC names the served movie, so a single control first fetches the page and then
    // downloads the movie from the same server.
    m_server.SetPage("/page.html", "<SRC>" + m_server.Url("/movie.qmv") + "</SRC><MSG>환영</MSG>");
  }
  std::unique_ptr<CDroviPlayerCtrl> Make() {
    CPlayerParams params = LocalMovieParams(m_server.Url("/page.html"));
    params.Set("Web", "1");
    params.Set("Protect", "1");
    return std::make_unique<CDroviPlayerCtrl>(nullptr, params, nullptr);
  }

  CPlayerHome m_home;
  CLocalHttpServer m_server;
};

TEST_F(DroviPlayerCtrlServedThreads, APageNamesAWebMovieThatPlaysWhileItDownloads) {
  auto control = Make();
  // Fetching ends once the page has been read, and only from then on does the control have a cache
  // path.
  ASSERT_TRUE(ProcessEventsUntil([&] { return !control->Fetching(); }, 10000));
  ASSERT_FALSE(control->Failed()) << control->StatusText();
  EXPECT_EQ(control->MovieAddress(), m_server.Url("/movie.qmv"));
  const std::string cache = control->CacheFile();
  ASSERT_FALSE(cache.empty());
  ASSERT_TRUE(ProcessEventsUntil(
      [&] { return control->PictureShown() && control->IndexedChunks() == QmvRealMovie::kChunks; }, 30000));
  // Once the whole index has been found, the cache holds the movie byte for byte.
  EXPECT_EQ(ReadFileBytes(cache), ReadFileBytes(SharedQmvMovie().qmv));
  control.reset();
  EXPECT_FALSE(std::filesystem::exists(cache));
}

TEST_F(DroviPlayerCtrlServedThreads, ARejectedMovieStopsItsTransferAndItsCopyGoes) {
  // Not a web movie, and more of it than the server declares.
  m_server.SetPage("/junk.qmv", std::string(4 << 20, 'x'));
  CLocalHttpServer::Behaviour lying;
  // The server declares 1 MiB but sends 4 MiB of 'x'. The control must reject the movie as
  // damaged, remove its copy within a second and make no further request.
  lying.declaredLength = 1 << 20;
  lying.bodyPastDeclared = true;
  m_server.SetBehaviour("/junk.qmv", lying);
  CPlayerParams params = LocalMovieParams(m_server.Url("/junk.qmv"));
  params.Set("Web", "1");
  auto control = std::make_unique<CDroviPlayerCtrl>(nullptr, params, nullptr);
  const std::string cache = control->CacheFile();
  ASSERT_FALSE(cache.empty());
  ASSERT_TRUE(ProcessEventsUntil([&] { return control->Failed(); }, 10000));
  EXPECT_EQ(control->StatusText(), kPlayerDamagedMovieText);
  EXPECT_TRUE(WaitFor([&] { return !std::filesystem::exists(cache); }, 1s, "the copy's removal"));
  EXPECT_EQ(m_server.Requests(), 1) << "no more is fetched";
}

TEST_F(DroviPlayerCtrlServedThreads, DestructionWhileDownloadingEndsTheTransferAndDeletesTheCache) {
  CLocalHttpServer::Behaviour slow;
  // At 20000 bytes per second, the download is still running when the control is reset.
  slow.bytesPerSecond = 20000;
  m_server.SetBehaviour("/movie.qmv", slow);
  auto control = Make();
  // The cache path is known only after the page fetch has named the movie, so it is polled for.
  ASSERT_TRUE(ProcessEventsUntil([&] { return !control->CacheFile().empty(); }, 10000));
  const std::string cache = control->CacheFile();
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::file_size(cache) > 0; }, 10s, "the first bytes"));
  CWatchdog watchdog("destruction while the download runs", 20s);
  const auto took = Timed([&] { control.reset(); });
  EXPECT_LT(took, 2s);
  EXPECT_FALSE(std::filesystem::exists(cache));
}

}  // namespace
