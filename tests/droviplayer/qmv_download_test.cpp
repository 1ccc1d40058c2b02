// The web movie's download against the loopback server: the cache file's
// name, what ends in it under each kind of server, and how the reader
// follows it.
#include "droviplayer/qmv_download.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <csignal>
#include <filesystem>
#include <memory>

#include "droviplayer/qmv_download_name.h"
#include "droviplayer/qmv_player.h"
#include "media/little_endian.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/temporary_files.h"
#include "tests/droviplayer/drained_sound_output.h"
#include "tests/droviplayer/qmv_real_movie.h"
#include "tests/support/isolated_home.h"
#include "tests/support/local_http_server.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/wait_for.h"

namespace {

using namespace std::chrono_literals;
using State = CDownloadProgress::State;

// ---- Cache names ----

TEST(QmvDownloadName, SourcesBecomeOneFileName) {
  // A source paired with the cache stem it is expected to give.
  struct Case {
    std::string src;
    std::string stem;
  };
  const std::string longUrl = "http://example.com/" + std::string(281, 'm');  // 300 bytes
  // In the expected stems ':' becomes '[', '/' and '\' become '$', and '.' becomes ']'; 19 mapped
  // bytes plus 161 make the first 180 bytes of the long stem.
  const std::string longStem = "http[$$example]com$" + std::string(161, 'm');
  const Case cases[] = {
      {"d:\\web\\a.qmv", "d[$web$a]qmv"},
      {"http://www.example.com/movies/lecture.qmv", "http[$$www]example]com$movies$lecture]qmv"},
      {"../../etc/x", "]]$]]$etc$x"},
      {longUrl, longStem},
  };
  for (const Case& c : cases) {
    const std::string stem = QmvCacheStem(c.src);
    // A source longer than 200 bytes gives a 196-byte stem: its first 180 mapped bytes followed by
    // 16 lowercase hex digits.
    if (c.src.size() > 200) {
      ASSERT_EQ(stem.size(), 196u) << c.src;
      EXPECT_EQ(stem.substr(0, 180), c.stem);
      EXPECT_EQ(stem.find_first_not_of("0123456789abcdef", 180), std::string::npos) << stem;
    } else {
      EXPECT_EQ(stem, c.stem);
    }
  }
  // The file name is the stem, then the two numbers, each after a hyphen, then ".qtm".
  EXPECT_EQ(QmvCacheFileName("d:\\web\\a.qmv", 4242, 7), "d[$web$a]qmv-4242-7.qtm");
  // Two long sources that share their first 180 bytes still differ.
  EXPECT_NE(QmvCacheStem(longUrl), QmvCacheStem(longUrl + "2"));
  // A cut never splits a character.
  const std::string korean = "http://example.com/";
  // Each syllable is 3 bytes in UTF-8; pairs are appended until the source reaches at least 260
  // bytes.
  std::string hangul = korean;
  while (hangul.size() < 260) hangul += "강의";
  // Dropping the 16 hex digits leaves only the cut part of the stem.
  const std::string cut = QmvCacheStem(hangul).substr(0, QmvCacheStem(hangul).size() - 16);
  EXPECT_LE(cut.size(), 180u);
  // After the 19-byte mapped prefix, the cut holds only whole 3-byte syllables.
  EXPECT_EQ((cut.size() - std::string("http[$$example]com$").size()) % 3, 0u);
}

// ---- Downloads ----

// The records of a QMV whose payloads lie wholly within the first `bytes`.
std::size_t WholeRecordsWithin(const std::string& movie, std::size_t bytes) {
  // Reads the little-endian 32-bit word at a byte offset of the movie.
  const auto word = [&](std::size_t at) { return GetLe32(reinterpret_cast<const std::uint8_t*>(movie.data()) + at); };
  std::size_t records = 0;
  // Records start right after the file header.
  std::size_t at = kQmvHeaderBytes;
  while (at + 4 <= movie.size()) {
    const std::uint32_t type = word(at);
    // A sound record has an 8-byte head and a video record a 12-byte head, and each head's last
    // word is its payload length; any other word is stepped over 4 bytes at a time.
    const std::size_t head = type == kQmvSoundRecord ? 8 : type == kQmvVideoRecord ? 12 : 4;
    if (head == 4) {
      at += 4;
      continue;
    }
    // For example, a video record at 1000 whose word at 1008 reads 5000 ends at 1000 + 12 + 5000 =
    // 6012.
    const std::size_t end = at + head + word(at + head - 4);
    // The first record ending past `bytes` stops the count, so a record cut off by a drop is never
    // counted.
    if (end > bytes) break;
    ++records;
    at = end;
  }
  return records;
}

// A player that only indexes the download (nothing is played).
struct WebReader {
  // The clock and the output are declared before the player, so they exist when it is built from
  // their addresses and are destroyed after it.
  WebReader() {
    QmvPlayerParts parts;
    parts.decoders = InstalledAviVideoDecoder();
    parts.output = &output;
    parts.clock = &clock;
    player = std::make_unique<CQmvPlayer>(std::move(parts));
  }
  ~WebReader() { player->Close(); }
  // The sum of the sound and video records indexed so far.
  std::size_t Indexed() const { return player->SoundIndexed() + player->VideoIndexed(); }

  CVirtualClock clock;
  CDrainedOutput output{clock};
  std::unique_ptr<CQmvPlayer> player;
};

// Any state other than kRunning counts as the download's end, whether complete, failed or stopped.
bool EndsWithin(CDownloadProgress& progress, std::chrono::milliseconds deadline) {
  const bool ended = WaitFor([&] { return progress.CurrentState() != State::kRunning; }, deadline,
                            "the download's end");
  QCoreApplication::processEvents();  // shows the boxes posted to this thread
  return ended;
}

class QmvDownloadThreads : public ::testing::Test {
 protected:
  // The movie is made once for the whole suite; if making it fails the bytes stay empty and each
  // test's SetUp fails.
  static void SetUpTestSuite() {
    s_dir = new CTempDir;
    const QmvRealMovie movie = MakeQmvRealMovie(*s_dir);
    s_bytes = new std::string(movie.qmv.empty() ? std::string() : ReadFileBytes(movie.qmv));
  }
  static void TearDownTestSuite() {
    delete s_bytes;
    delete s_dir;
  }

  void SetUp() override {
    // Every test stops here, with a message, when the suite's movie is missing or too short.
    ASSERT_GT(Movie().size(), 150000u) << "the web movie could not be made";
    m_server.SetPage("/a.qmv", Movie());
  }

  static const std::string& Movie() { return *s_bytes; }
  void Behave(const CLocalHttpServer::Behaviour& behaviour) { m_server.SetBehaviour("/a.qmv", behaviour); }

  // A download of /a.qmv with short pauses between resumes.
  std::unique_ptr<CQmvDownload> Download(std::chrono::milliseconds stall = 20s) {
    QmvDownloadTiming timing;
    timing.stallTimeout = stall;
    timing.resumePause = 50ms;
    return std::make_unique<CQmvDownload>(m_server.Url("/a.qmv"), timing);
  }

  // Runs a download to its end; the reader indexes along.
  struct Run {
    State state;
    std::string cache;
    std::size_t indexed;
    bool indexDone;
    std::uint64_t bytes;
  };
  // Prepare, StartWeb and Start must run in this order, so the reader opens the cache file before
  // any bytes arrive.
  Run RunToEnd(CQmvDownload& download) {
    WebReader reader;
    EXPECT_TRUE(download.Prepare());
    EXPECT_TRUE(reader.player->StartWeb(download.CachePath(), download.Progress()));
    download.Start();
    EXPECT_TRUE(EndsWithin(download.Progress(), 30s));
    // This wait's result is not asserted; whether the index ended is returned in indexDone
    // instead.
    WaitFor([&] { return reader.player->IndexDone(); }, 30s, "the index's end");
    // Every value is read after both waits, once neither the download nor the reader still changes
    // them.
    return {download.Progress().CurrentState(), ReadFileBytes(download.CachePath()), reader.Indexed(),
            reader.player->IndexDone(), download.Progress().Bytes()};
  }

  static CTempDir* s_dir;
  static std::string* s_bytes;
  CIsolatedHome m_home;
  CMessageBoxRecorder m_boxes;
  CLocalHttpServer m_server;
};

CTempDir* QmvDownloadThreads::s_dir = nullptr;
std::string* QmvDownloadThreads::s_bytes = nullptr;

TEST_F(QmvDownloadThreads, AWholeAnswerCompletesIntoAPrivateFile) {
  auto download = Download();
  ASSERT_TRUE(download->Prepare());
  const std::string cache = download->CachePath();
  // A match at position 0 means the cache path starts with the temporary folder.
  EXPECT_EQ(cache.rfind(paths::TempFolder(), 0), 0u);
  struct stat status {};
  ASSERT_EQ(::lstat(cache.c_str(), &status), 0);
  // Only the owner may read and write the file, and it is still empty before Start.
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_EQ(status.st_size, 0);
  download->Start();
  ASSERT_TRUE(EndsWithin(download->Progress(), 30s));
  EXPECT_EQ(download->Progress().CurrentState(), State::kComplete);
  EXPECT_EQ(download->Progress().Bytes(), Movie().size());
  EXPECT_EQ(ReadFileBytes(cache), Movie());
  EXPECT_TRUE(m_boxes.Boxes().empty());
  // Destroying the download removes its cache file.
  download.reset();
  EXPECT_FALSE(std::filesystem::exists(cache));
}

TEST_F(QmvDownloadThreads, TwoDownloadsOfOneSourceKeepTwoFilesBothGoneAtTheEnd) {
  auto first = Download();
  auto second = Download();
  ASSERT_TRUE(first->Prepare());
  ASSERT_TRUE(second->Prepare());
  const std::string a = first->CachePath();
  const std::string b = second->CachePath();
  EXPECT_NE(a, b);
  // The expected name starts with the stem of the URL and this process's id.
  const std::string prefix = QmvCacheStem(m_server.Url("/a.qmv")) + "-" + std::to_string(::getpid()) + "-";
  // The suite's temporary name, so a SIGTERM or a later start removes it.
  const std::string name = std::filesystem::path(a).filename().string();
  // The cache file's name is the prefix behind a leading dot.
  EXPECT_EQ(name.rfind("." + prefix, 0), 0u) << a;
  EXPECT_EQ(TemporaryOwner(name), ::getpid()) << a;
  first->Start();
  second->Start();
  ASSERT_TRUE(EndsWithin(first->Progress(), 30s));
  ASSERT_TRUE(EndsWithin(second->Progress(), 30s));
  first.reset();
  EXPECT_FALSE(std::filesystem::exists(a));
  EXPECT_EQ(ReadFileBytes(b), Movie());  // the first one's end left the second's copy alone
  second.reset();
  EXPECT_FALSE(std::filesystem::exists(b));
}

TEST_F(QmvDownloadThreads, TheIndexGrowsAsTheFileArrives) {
  CLocalHttpServer::Behaviour slow;
  // 200 KiB per second slows the transfer enough to catch the index while bytes are still
  // arriving.
  slow.bytesPerSecond = 200 * 1024;
  Behave(slow);
  auto download = Download();
  WebReader reader;
  ASSERT_TRUE(download->Prepare());
  ASSERT_TRUE(reader.player->StartWeb(download->CachePath(), download->Progress()));
  download->Start();
  // Seen while bytes are still coming: part of the records indexed.
  std::size_t seenPartly = 0;
  // seenPartly is taken only while the download runs with part of the movie still missing, and it
  // keeps the last such count.
  ASSERT_TRUE(WaitFor([&] {
    const std::size_t indexed = reader.Indexed();
    if (download->Progress().CurrentState() == State::kRunning && indexed > 0 &&
        download->Progress().Bytes() < Movie().size())
      seenPartly = indexed;
    return download->Progress().CurrentState() != State::kRunning;
  }, 30s, "the download's end"));
  EXPECT_GT(seenPartly, 0u);
  // A partial count must be below the full number of records.
  EXPECT_LT(seenPartly, WholeRecordsWithin(Movie(), Movie().size()));
  ASSERT_TRUE(WaitFor([&] { return reader.player->IndexDone(); }, 30s, "the index's end"));
  EXPECT_EQ(reader.Indexed(), WholeRecordsWithin(Movie(), Movie().size()));
  EXPECT_EQ(download->Progress().CurrentState(), State::kComplete);
}

TEST_F(QmvDownloadThreads, ADropWithRangesResumesOnceAndCompletes) {
  CLocalHttpServer::Behaviour drop;
  // The server cuts the connection after 102400 bytes and accepts ranges by default.
  drop.dropAt = 102400;
  Behave(drop);
  auto download = Download();
  const Run run = RunToEnd(*download);
  EXPECT_EQ(run.state, State::kComplete);
  EXPECT_EQ(run.cache, Movie());
  // One resume, asking for bytes from the cut onward.
  EXPECT_EQ(m_server.RangeHeaders(), std::vector<std::string>{"Range: bytes=102400-"});
  EXPECT_EQ(run.indexed, WholeRecordsWithin(Movie(), Movie().size()));
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(QmvDownloadThreads, ADropWithoutRangesFailsAndTheReaderEndsAtTheLastWholeRecord) {
  CLocalHttpServer::Behaviour drop;
  drop.dropAt = 102400;
  // Without ranges the server answers the resume with the whole file.
  drop.ranges = false;
  Behave(drop);
  auto download = Download();
  const Run run = RunToEnd(*download);
  EXPECT_EQ(run.state, State::kFailed);
  EXPECT_FALSE(download->Progress().FailureText().empty());
  // The 200 answer to the resume is not written: the file holds the first part only.
  EXPECT_EQ(run.cache, Movie().substr(0, 102400));
  EXPECT_TRUE(run.indexDone);
  // The reader stops at the last record that lies wholly within the first 102400 bytes.
  EXPECT_EQ(run.indexed, WholeRecordsWithin(Movie(), 102400));
  ASSERT_EQ(m_boxes.Boxes().size(), 1u);
  EXPECT_EQ(m_boxes.Boxes()[0].text, download->Progress().FailureText());
}

TEST_F(QmvDownloadThreads, ARangeAnswerFromAnotherPlaceFails) {
  CLocalHttpServer::Behaviour faulty;
  faulty.dropAt = 102400;
  // The server's range answer starts 100 bytes before the requested offset, and the download
  // rejects it rather than writing it.
  faulty.rangeStartsEarlier = 100;
  Behave(faulty);
  auto download = Download();
  const Run run = RunToEnd(*download);
  EXPECT_EQ(run.state, State::kFailed);
  EXPECT_EQ(run.cache, Movie().substr(0, 102400));
  EXPECT_EQ(m_server.RangeHeaders(), std::vector<std::string>{"Range: bytes=102400-"});
  EXPECT_EQ(m_boxes.Boxes().size(), 1u);
}

TEST_F(QmvDownloadThreads, AStallPastTheStallTimeOutIsResumed) {
  CLocalHttpServer::Behaviour stall;
  stall.stallAt = 102400;
  Behave(stall);
  // A 300 ms stall time-out makes the stall at 102400 end in a resume.
  auto download = Download(300ms);
  const Run run = RunToEnd(*download);
  EXPECT_EQ(run.state, State::kComplete);
  EXPECT_EQ(run.cache, Movie());
  EXPECT_EQ(m_server.RangeHeaders(), std::vector<std::string>{"Range: bytes=102400-"});
}

TEST_F(QmvDownloadThreads, AWrongDeclaredLengthIsResumedToCompleteAndNeverPastTheMovie) {
  // A declared length shorter than the movie and one 20000 bytes longer; across both runs the
  // server sees a single resume, starting at the short declaration's 50000th byte.
  for (const std::uint64_t declared : {std::uint64_t{50000}, std::uint64_t{Movie().size() + 20000}}) {
    SCOPED_TRACE(declared);
    m_server.SetPage("/a.qmv", Movie() + std::string(10000, 'x'));  // more than L behind the movie
    CLocalHttpServer::Behaviour lying;
    lying.declaredLength = declared;
    Behave(lying);
    auto download = Download();
    const Run run = RunToEnd(*download);
    EXPECT_EQ(run.state, State::kComplete);
    EXPECT_EQ(run.cache, Movie());
    // The 10000 bytes behind the movie are never counted, whatever length was declared.
    EXPECT_EQ(run.bytes, Movie().size());
  }
  EXPECT_EQ(m_server.RangeHeaders(), std::vector<std::string>{"Range: bytes=50000-"});
}

TEST_F(QmvDownloadThreads, TheCopyNeverPassesTheDeclaredLengthNorTheMovies) {
  // 4 MiB of filler that is not a movie.
  const std::string junk(4 << 20, 'x');
  struct Case {
    const char* what;
    std::string body;
    CLocalHttpServer::Behaviour behaviour;
    State state;
    std::string copy;
  };
  CLocalHttpServer::Behaviour pastDeclared;
  pastDeclared.declaredLength = 1 << 20;
  pastDeclared.bodyPastDeclared = true;
  CLocalHttpServer::Behaviour endless;
  endless.endless = true;
  // The same over-long body, but declared 5000 bytes past the movie's end.
  CLocalHttpServer::Behaviour pastTheMovie = pastDeclared;
  pastTheMovie.declaredLength = Movie().size() + 5000;
  const Case cases[] = {
      {"a movie with more behind it than declared", Movie() + junk, pastTheMovie, State::kComplete, Movie()},
      {"an endless movie", Movie(), endless, State::kComplete, Movie()},
      // Not a web movie: nothing after its first 32 bytes is fetched.
      {"more than declared of something else", junk, pastDeclared, State::kStopped, junk.substr(0, 32)},
      {"an endless something else", junk, endless, State::kStopped, junk.substr(0, 32)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_server.SetPage("/a.qmv", c.body);
    Behave(c.behaviour);
    auto download = Download();
    const Run run = RunToEnd(*download);
    EXPECT_EQ(run.state, c.state);
    EXPECT_EQ(run.cache.size(), c.copy.size());
    // The comparison is inside EXPECT_TRUE, so a mismatch does not print strings several megabytes
    // long.
    EXPECT_TRUE(run.cache == c.copy);
    EXPECT_TRUE(run.indexDone);
  }
  // The message after << is built only when the check fails, and then Boxes() is not empty, so [0]
  // exists.
  EXPECT_TRUE(m_boxes.Boxes().empty()) << m_boxes.Boxes()[0].text;
}

TEST_F(QmvDownloadThreads, AnEarlyEndThatCannotBeResumedSaysSo) {
  // The second line shared by every failure text in this test.
  const std::string cannotResume = "서버가 끊긴 곳부터 이어 보내지 않아 영화를 끝까지 받지 못했습니다.";
  struct Case {
    const char* what;
    std::string body;
    CLocalHttpServer::Behaviour behaviour;
    std::string reason;  // why it broke off
  };
  CLocalHttpServer::Behaviour shortBody;  // declares the whole movie, sends part
  shortBody.declaredLength = Movie().size();
  shortBody.ranges = false;
  CLocalHttpServer::Behaviour shortLength;  // declares and sends part
  shortLength.declaredLength = 100000;
  shortLength.ranges = false;
  const Case cases[] = {
      {"a short body without ranges", Movie().substr(0, 100000), shortBody, "전송 중에 연결이 끊어졌습니다. (오류 18)"},
      {"a short length without ranges", Movie(), shortLength, "전송이 끝나기 전에 연결이 끊어졌습니다."},
      // Ranges, but the file on the server is the part: the resume is refused.
      {"a short file", Movie().substr(0, 100000), {}, "전송이 끝나기 전에 연결이 끊어졌습니다."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Boxes accumulate across the cases, so each case must add exactly one.
    const std::size_t boxes = m_boxes.Boxes().size();
    m_server.SetPage("/a.qmv", c.body);
    Behave(c.behaviour);
    auto download = Download();
    const Run run = RunToEnd(*download);
    EXPECT_EQ(run.state, State::kFailed);
    // In every case the cache keeps exactly the first 100000 bytes.
    EXPECT_EQ(run.cache, Movie().substr(0, 100000));
    // The failure text is the case's reason, a newline, then the shared line.
    EXPECT_EQ(download->Progress().FailureText(), c.reason + "\n" + cannotResume);
    ASSERT_EQ(m_boxes.Boxes().size(), boxes + 1);
    EXPECT_EQ(m_boxes.Boxes().back().text, download->Progress().FailureText());
  }
}

TEST_F(QmvDownloadThreads, AFolderWithoutRoomBeyondTheMarginStopsTheCopyWithABox) {
  QmvDownloadTiming timing;
  timing.resumePause = 50ms;
  // No folder keeps this much free: the first write would go under the margin.
  CQmvDownload download(m_server.Url("/a.qmv"), timing, std::uint64_t{1} << 62);
  // Nothing is written: the margin check fails before the first write.
  const Run run = RunToEnd(download);
  EXPECT_EQ(run.state, State::kFailed);
  EXPECT_TRUE(run.cache.empty());
  EXPECT_EQ(download.Progress().FailureText(), "임시 폴더에 남은 공간이 부족하여 영화를 더 받을 수 없습니다.");
  ASSERT_EQ(m_boxes.Boxes().size(), 1u);
  // A lack of room is not resumed, so the server saw one request.
  EXPECT_EQ(m_server.Requests(), 1);
}

TEST_F(QmvDownloadThreads, AnErrorPageIsNeverWrittenAndShowsOneBox) {
  m_server.SetPage("/a.qmv", "<html>not here</html>");
  CLocalHttpServer::Behaviour missing;
  // The 404 page's body must never reach the cache file.
  missing.status = 404;
  Behave(missing);
  auto download = Download();
  const Run run = RunToEnd(*download);
  EXPECT_EQ(run.state, State::kFailed);
  EXPECT_TRUE(run.cache.empty());
  EXPECT_TRUE(run.indexDone);
  EXPECT_EQ(download->Progress().FailureText(), "서버에 파일이 없습니다. (HTTP 404)");
  ASSERT_EQ(m_boxes.Boxes().size(), 1u);
  EXPECT_EQ(m_boxes.Boxes()[0].text, "서버에 파일이 없습니다. (HTTP 404)");
  // An error answer is not retried.
  EXPECT_EQ(m_server.Requests(), 1);
}

TEST_F(QmvDownloadThreads, ARefusedPortFails) {
  QmvDownloadTiming timing;
  timing.resumePause = 50ms;
  // The port has nothing listening, so the connection is refused.
  CQmvDownload download("http://127.0.0.1:" + std::to_string(UnusedLocalPort()) + "/a.qmv", timing);
  const Run run = RunToEnd(download);
  EXPECT_EQ(run.state, State::kFailed);
  EXPECT_TRUE(run.cache.empty());
  EXPECT_TRUE(run.indexDone);
  ASSERT_EQ(m_boxes.Boxes().size(), 1u);
  EXPECT_EQ(m_boxes.Boxes()[0].text, "서버가 연결을 거부했습니다. (오류 7)");
}

TEST_F(QmvDownloadThreads, StopDuringAStallJoinsAtOnceAndDeletesTheFile) {
  CLocalHttpServer::Behaviour stall;
  stall.stallAt = 102400;
  Behave(stall);
  auto download = Download();  // the 20 s stall time-out never comes
  WebReader reader;
  ASSERT_TRUE(download->Prepare());
  ASSERT_TRUE(reader.player->StartWeb(download->CachePath(), download->Progress()));
  download->Start();
  // Waits until exactly the bytes before the stall have arrived.
  ASSERT_TRUE(WaitFor([&] { return download->Progress().Bytes() == 102400; }, 20s, "the stall"));
  const std::string cache = download->CachePath();
  const std::int64_t start = SteadyMillis();
  // Stop must return within 2 s even though the 20 s stall time-out is still pending.
  download->Stop();
  EXPECT_LT(SteadyMillis() - start, 2000);
  EXPECT_EQ(download->Progress().CurrentState(), State::kStopped);
  // Stopping also deletes the cache file.
  EXPECT_FALSE(std::filesystem::exists(cache));
  // The reader still finishes its index after the download is stopped.
  EXPECT_TRUE(WaitFor([&] { return reader.player->IndexDone(); }, 20s, "the index's end"));
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(QmvDownloadThreads, ResumesEndAfterFiveTries) {
  // The first answer stalls; then its server goes away and every resume is refused.
  CLocalHttpServer::Behaviour stall;
  stall.stallAt = 50000;
  QmvDownloadTiming timing;
  timing.resumePause = 20ms;
  auto server = std::make_unique<CLocalHttpServer>();
  server->SetPage("/a.qmv", Movie());
  server->SetBehaviour("/a.qmv", stall);
  CQmvDownload download(server->Url("/a.qmv"), timing);
  ASSERT_TRUE(download.Prepare());
  download.Start();
  ASSERT_TRUE(WaitFor([&] { return download.Progress().Bytes() == 50000; }, 20s, "the stall"));
  // Destroying the server closes its port, so every resume after the stall is refused.
  server.reset();  // the port now refuses
  ASSERT_TRUE(EndsWithin(download.Progress(), 20s));
  EXPECT_EQ(download.Progress().CurrentState(), State::kFailed);
  // The refused resumes add no bytes to the count.
  EXPECT_EQ(download.Progress().Bytes(), 50000u);
  EXPECT_EQ(m_boxes.Boxes().size(), 1u);
}

TEST_F(QmvDownloadThreads, FileFaultsFailWithABoxAndCountOnlyWrittenBytes) {
  {
    SCOPED_TRACE("no temporary folder");
    // Pointing XDG_RUNTIME_DIR at a plain file leaves Prepare unable to make the cache file.
    const std::string blocker = m_home.Root() + "not-a-folder";
    WriteFileBytes(blocker, "x");
    CScopedEnv runtime("XDG_RUNTIME_DIR", blocker);
    auto download = Download();
    EXPECT_FALSE(download->Prepare());
    EXPECT_EQ(download->Progress().CurrentState(), State::kFailed);
    // The state is already kFailed, so this returns at once and pumps the posted box.
    ASSERT_TRUE(EndsWithin(download->Progress(), 5s));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_boxes.Boxes().size(), 1u);
  }
  {
    SCOPED_TRACE("a file size limit");
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which would end the process; with the signal
    // ignored, the write fails instead.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    limited.rlim_cur = 70000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    auto download = Download();
    ASSERT_TRUE(download->Prepare());
    download->Start();
    const bool ended = EndsWithin(download->Progress(), 20s);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    ASSERT_TRUE(ended);
    EXPECT_EQ(download->Progress().CurrentState(), State::kFailed);
    EXPECT_EQ(download->Progress().FailureText().rfind("임시 파일에 쓸 수 없습니다.", 0), 0u);
    // Only the bytes actually written are counted, and the file's size must match that count.
    EXPECT_LE(download->Progress().Bytes(), 70000u);
    EXPECT_EQ(ReadFileBytes(download->CachePath()).size(), download->Progress().Bytes());
    // The count includes the box from the first block, so two boxes in all.
    EXPECT_EQ(m_boxes.Boxes().size(), 2u);
  }
}

}  // namespace
