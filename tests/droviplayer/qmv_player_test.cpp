/*
 * These tests drive CQmvPlayer end to end. Each Rig saves a generated movie in a temporary
 * directory and gives the player a logging decoder maker, a drained sound output and a virtual
 * clock, and it records the ended, not-playable and new-picture events. The tests start the player
 * on a local file or on a file that grows under download progress, and let the virtual clock run
 * up to a limit with SetLimitMs. They then check the sound and video cursors, the order of logged
 * decodes and the output's queue and pause state. Only the first decoder made writes to the log,
 * so thumbnail decodes never mix into the playback sequence.
 */
#include "droviplayer/qmv_player.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "media/qmv_stream_download_progress.h"
#include "tests/droviplayer/drained_sound_output.h"
#include "tests/droviplayer/qmv_test_bytes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_clock.h"
#include "tests/support/wait_for.h"

namespace {

// Every decode of every decoder the maker made, by frame number (the
// payload's first two bytes).
struct DecodeLog {
  // Guards frames: decoders append from player threads while the test reads through Frames.
  std::mutex mutex;
  std::vector<int> frames;
  // Returns a copy taken under the lock, so the test can inspect it while decoding goes on.
  std::vector<int> Frames() {
    std::lock_guard lock(mutex);
    return frames;
  }
};

class CLoggingDecoder final : public IAviVideoDecoder {
 public:
  CLoggingDecoder(DecodeLog& log, bool playback) : m_log(log), m_playback(playback) {}
  bool Open(const BitmapInfoHeader&) override { return true; }
  // Fails on payloads under two bytes. Fills the picture with the first byte so pictures differ by
  // frame, and logs the low 16 bits of the frame word, little-endian. For example, bytes 0x2A 0x01
  // log frame 298.
  bool Decode(std::span<const uint8_t> chunk, std::span<uint8_t> picture, uint32_t) override {
    if (chunk.size() < 2) return false;
    std::fill(picture.begin(), picture.end(), chunk[0]);
    if (m_playback) {
      std::lock_guard lock(m_log.mutex);
      m_log.frames.push_back(chunk[0] | (chunk[1] << 8));
    }
    return true;
  }

 private:
  DecodeLog& m_log;
  // False for the thumbnail decoder, whose decodes stay out of the log.
  bool m_playback;
};

// The first decoder made plays, the second makes thumbnails.
AviVideoDecoderMaker LoggingDecoders(DecodeLog& log) {
  // The counter is shared by every copy of the maker, and fetch_add is atomic. Exactly one call,
  // the first, gets 0 and becomes the playback decoder, whichever thread calls.
  auto made = std::make_shared<std::atomic<int>>(0);
  // log is captured by reference, so it must outlive the player. Rig declares log before player,
  // so the player is destroyed first.
  return [&log, made] { return std::make_unique<CLoggingDecoder>(log, made->fetch_add(1) == 0); };
}

// A 25 fps movie: sound chunks with 6 frames after each (7 after every
// fourth), a key frame every ten frames from frame 1, then trailing sound
// chunks without frames.
CQmvTestBytes PlayerMovie(int chunks, int soundOnlyChunks = 0) {
  // 40000 µs per frame (25 fps), 16×16 pictures, and a sound-chunk count that includes the
  // trailing sound-only chunks.
  CQmvTestBytes movie(40000, 16, 16, 0, static_cast<std::uint32_t>(chunks + soundOnlyChunks));
  int frame = 0;
  for (int i = 0; i < chunks; ++i) {
    movie.Sound(16);
    // Chunks with i % 4 == 3 carry 7 frames, so every four chunks hold 25 frames. That gives 3
    // chunks → 18 frames, 4 → 25, 6 → 37, 10 → 62, 20 → 125 and 40 → 250, the counts the tests
    // wait for.
    for (int k = 0; k < (i % 4 == 3 ? 7 : 6); ++k) {
      ++frame;
      // Kind, flags, payload size 4, then the frame number as payload. Frames 1, 11, 21… are key
      // frames, which makes the key frame before frame v equal to (v − 1) / 10 × 10 + 1.
      movie.Word(kQmvVideoRecord).Word(frame % 10 == 1 ? kQmvKeyFrame : 0).Word(4);
      movie.Word(static_cast<std::uint32_t>(frame));
    }
  }
  for (int i = 0; i < soundOnlyChunks; ++i) movie.Sound(16);
  // Stores the total byte count in the header's length word, which web starts need: the header
  // test refuses a web length of 0.
  return movie.SetLength();
}

// Members are built in declaration order, so clock exists before output(clock). player comes last,
// so it is destroyed first and its threads end before the log, clock and output go.
struct Rig {
  explicit Rig(const CQmvTestBytes& movie) : output(clock) {
    movie.Save(dir.File("m.qmv"));
    QmvPlayerParts parts;
    parts.decoders = LoggingDecoders(log);
    parts.output = &output;
    parts.clock = &clock;
    // Events fire on player threads, which is why the flags and the counter are atomics.
    parts.events.ended = [this] { ended = true; };
    parts.events.notPlayable = [this] { notPlayable = true; };
    // Counts each notice, then calls onPicture. onPicture is read without a lock, so it must not
    // change once Play has been called.
    parts.events.newPicture = [this] {
      ++pictureNotices;
      if (onPicture) onPicture();
    };
    player = std::make_unique<CQmvPlayer>(std::move(parts));
  }
  // Returns false if StartLocal refuses the file or if indexing does not finish within 20 s.
  bool StartAndIndex() {
    return player->StartLocal(dir.File("m.qmv")) &&
           WaitFor([&] { return player->IndexDone(); }, std::chrono::seconds(20), "index done");
  }

  CTempDir dir;
  DecodeLog log;
  CVirtualClock clock;
  CDrainedOutput output;
  std::atomic<bool> ended{false};
  std::atomic<bool> notPlayable{false};
  std::atomic<int> pictureNotices{0};
  std::function<void()> onPicture;  // set before Play
  std::unique_ptr<CQmvPlayer> player;
};

// Runs Close on a thread of its own and fails when it does not return.
void CloseWithinDeadline(CQmvPlayer& player) {
  // The thread is joined when Close returned and detached otherwise, so a Close that never returns
  // fails the wait instead of blocking the test.
  std::atomic<bool> closed{false};
  std::thread closer([&] {
    player.Close();
    closed = true;
  });
  const bool returned = WaitFor([&] { return closed.load(); }, std::chrono::seconds(20), "Close returns");
  if (!returned) closer.detach();
  else closer.join();
}

}  // namespace

// The 10 s limit lets about 40 chunks of 0.24973 s fall due, and the test waits for 40 of them to
// be sent before pausing.
TEST(QmvPlayerThreads, PauseBacksUpThreeChunksAndDecodesFromTheKeyFrameUpToTheTarget) {
  Rig rig(PlayerMovie(60));
  ASSERT_TRUE(rig.StartAndIndex());
  rig.clock.SetLimitMs(10000);
  rig.player->Play();
  ASSERT_TRUE(WaitFor([&] { return rig.player->SoundSent() >= 40; }, std::chrono::seconds(20), "40 chunks sent"));
  rig.player->Pause();
  const std::uint32_t sent = rig.player->SoundSent();
  // The next chunk, backed up by three; its frame trunc(0.24973 × a / 0.04), decoded from its key frame.
  const std::uint32_t a = sent + 1 - 3;
  // With sent = 40: a = 38, v = trunc(237.24) = 237, and its key frame is 231, so the log must end
  // with 231..236. When v is itself a key frame the expected list is empty and the tail check
  // compares nothing.
  const int v = static_cast<int>(0.24973 * a / 0.04);
  EXPECT_EQ(rig.player->SoundCursor(), a);
  EXPECT_EQ(rig.player->VideoCursor(), static_cast<std::uint32_t>(v));
  std::vector<int> expected;
  for (int n = (v - 1) / 10 * 10 + 1; n < v; ++n) expected.push_back(n);
  const std::vector<int> frames = rig.log.Frames();
  ASSERT_GE(frames.size(), expected.size());
  EXPECT_EQ(std::vector<int>(frames.end() - static_cast<long>(expected.size()), frames.end()), expected);
  EXPECT_EQ(rig.player->CurrentState(), CQmvPlayer::State::kPaused);
  // Pausing leaves no sound queued in the output.
  EXPECT_EQ(rig.output.QueuedBytes(), 0u);
}

TEST(QmvPlayerTest, SeeksThatCannotBeServedChangeNothing) {
  // Chunks 41..45 have no frames: their target frames are past the index.
  Rig rig(PlayerMovie(40, 5));
  ASSERT_TRUE(rig.StartAndIndex());
  rig.player->Seek(20);  // a good seek while paused: back to 17, frame trunc(0.24973 × 17 / 0.04) = 106
  EXPECT_EQ(rig.player->SoundCursor(), 17u);
  EXPECT_EQ(rig.player->VideoCursor(), 106u);
  // Taken after the good seek, so any decode by a refused seek would change this count.
  const std::size_t decodes = rig.log.Frames().size();
  // 0 and the values past the 45 chunks name no chunk. 45 backs up to 42, whose frame
  // trunc(0.24973 × 42 / 0.04) = 262 lies past the 250 indexed frames.
  for (std::uint32_t n : {0u, 46u, 1000u, 45u}) {
    SCOPED_TRACE(n);
    rig.player->Seek(n);
    EXPECT_EQ(rig.player->SoundCursor(), 17u);
    EXPECT_EQ(rig.player->VideoCursor(), 106u);
    EXPECT_EQ(rig.log.Frames().size(), decodes);
  }
}

TEST(QmvPlayerThreads, ASeekThatCannotBeServedWhilePlayingKeepsPlaying) {
  Rig rig(PlayerMovie(40, 5));
  ASSERT_TRUE(rig.StartAndIndex());
  rig.clock.SetLimitMs(2000);
  rig.player->Play();
  // With the 2000 ms limit about 8 chunks fall due.
  ASSERT_TRUE(WaitFor([&] { return rig.player->SoundSent() >= 8; }, std::chrono::seconds(20), "8 chunks sent"));
  const std::size_t decodes = rig.log.Frames().size();
  for (std::uint32_t n : {0u, 45u, 46u}) rig.player->Seek(n);
  EXPECT_EQ(rig.player->CurrentState(), CQmvPlayer::State::kPlaying);
  EXPECT_FALSE(rig.output.Paused());
  // The clock and the feeder were never stopped: time goes on from where it was.
  rig.clock.SetLimitMs(4000);
  // By 4000 ms about 16 chunks and roughly 100 frames fall due. More than 40 new decodes shows
  // pictures kept coming after the refused seeks, not just sound.
  EXPECT_TRUE(WaitFor([&] { return rig.player->SoundSent() >= 16 && rig.log.Frames().size() > decodes + 40; },
                      std::chrono::seconds(20), "playing goes on"));
}

TEST(QmvPlayerThreads, FramesRunningOutEndThePlayAndPlayStartsOver) {
  // 18 frames and no clock limit set, so play runs out of frames quickly.
  Rig rig(PlayerMovie(3));
  ASSERT_TRUE(rig.StartAndIndex());
  rig.player->Play();
  ASSERT_TRUE(WaitFor([&] { return rig.ended.load(); }, std::chrono::seconds(20), "ended"));
  EXPECT_EQ(rig.player->CurrentState(), CQmvPlayer::State::kPaused);
  const std::size_t before = rig.log.Frames().size();
  rig.player->Play();
  ASSERT_TRUE(WaitFor([&] { return rig.log.Frames().size() > before; }, std::chrono::seconds(20), "replay"));
  // The first decode of the second Play is frame 1: after running out, play starts over from the
  // beginning.
  EXPECT_EQ(rig.log.Frames()[before], 1);
}

TEST(QmvPlayerThreads, FramesRunningOutMidDownloadHoldUntilFourMoreChunksThenPlayOn) {
  const CQmvTestBytes movie = PlayerMovie(20);
  Rig rig(movie);
  CDownloadProgress progress;
  // The player reads this file while the test appends to it, as it would during a download.
  const std::string web = rig.dir.File("web.qmv");
  // The file grows up to the start of sound record `chunks` + 1: chunks
  // sound records and every frame after them. Bytes are only appended, as
  // a download does: the index thread may still be reading earlier ones.
  std::size_t written = 0;
  const auto write = [&](std::size_t chunks) {
    // Cuts just before the 8-byte record header of sound record chunks + 1. Once chunks reaches
    // the record count, the whole movie is written.
    const std::size_t end = chunks < movie.records.size() ? movie.records[chunks].position - 8 : movie.bytes.size();
    std::ofstream(web, std::ios::binary | std::ios::app)
        .write(reinterpret_cast<const char*>(movie.bytes.data() + written), static_cast<std::streamsize>(end - written));
    written = end;
    // Published only after the bytes are written, so the player is never told about bytes that are
    // not yet in the file.
    progress.SetBytes(end);
  };
  const auto growTo = [&](std::size_t chunks) {
    write(chunks);
    // Waiting until exactly chunks sound records are indexed makes the checks that follow see the
    // index at that size.
    return WaitFor([&] { return rig.player->SoundIndexed() == chunks; }, std::chrono::seconds(20), "indexed");
  };
  // Six chunks put 37 frames in the file before the start.
  write(6);
  ASSERT_TRUE(rig.player->StartWeb(web, progress));
  ASSERT_TRUE(WaitFor([&] { return rig.player->VideoIndexed() == 37; }, std::chrono::seconds(20), "37 frames"));
  const std::size_t before = rig.log.Frames().size();
  rig.player->Play();
  // Every indexed frame is decoded, then the output pauses: a hold at frame 37.
  ASSERT_TRUE(WaitFor([&] { return rig.log.Frames().size() == before + 37 && rig.output.Paused(); },
                      std::chrono::seconds(20), "a hold at the last indexed frame"));
  // Three more chunks are not enough; the fourth (and its frames, up to 62) is.
  for (std::size_t chunks : {7u, 8u, 9u}) ASSERT_TRUE(growTo(chunks));
  EXPECT_EQ(rig.log.Frames().size(), before + 37);
  EXPECT_TRUE(rig.output.Paused());
  EXPECT_FALSE(rig.ended.load());
  ASSERT_TRUE(growTo(10));
  ASSERT_TRUE(WaitFor([&] { return rig.log.Frames().size() == before + 62 && rig.output.Paused(); },
                      std::chrono::seconds(20), "the next hold at frame 62"))
      << rig.log.Frames().size() - before << " " << rig.output.Paused();
  ASSERT_TRUE(growTo(movie.records.size()));
  progress.Complete();
  ASSERT_TRUE(WaitFor([&] { return rig.ended.load(); }, std::chrono::seconds(20), "ended"));
  // One run through every frame, never started over.
  const std::vector<int> frames = rig.log.Frames();
  // 20 chunks hold 125 frames, and the log holds 1..125 exactly once in order.
  ASSERT_EQ(frames.size(), before + 125);
  for (std::size_t i = 0; i < 125; ++i) EXPECT_EQ(frames[before + i], static_cast<int>(i + 1));
  // Once play has ended the output is no longer held paused.
  EXPECT_FALSE(rig.output.Paused());
}

TEST(QmvPlayerThreads, AHoldEndsWhenTheDownloadEnds) {
  const CQmvTestBytes movie = PlayerMovie(20);
  Rig rig(movie);
  CDownloadProgress progress;
  const std::string web = rig.dir.File("web.qmv");
  // Six chunks, 37 frames; the hold comes at frame 37.
  const std::size_t cut = movie.records[6].position - 8;
  WriteFileBytes(web, std::string(movie.bytes.begin(), movie.bytes.begin() + static_cast<long>(cut)));
  progress.SetBytes(cut);
  ASSERT_TRUE(rig.player->StartWeb(web, progress));
  ASSERT_TRUE(WaitFor([&] { return rig.player->VideoIndexed() == 37; }, std::chrono::seconds(20), "37 frames"));
  rig.player->Play();
  ASSERT_TRUE(WaitFor([&] { return rig.output.Paused(); }, std::chrono::seconds(20), "a hold"));
  EXPECT_FALSE(rig.ended.load());
  // Failing the download counts as its end, so the hold must release and play must end.
  progress.Fail("연결이 끊어졌습니다.");
  EXPECT_TRUE(WaitFor([&] { return rig.ended.load(); }, std::chrono::seconds(20), "ended"));
  EXPECT_FALSE(rig.output.Paused());  // the queued sound plays out
  CloseWithinDeadline(*rig.player);
}

TEST(QmvPlayerThreads, CloseReturnsFromEveryState) {
  const CQmvTestBytes movie = PlayerMovie(20);
  {
    SCOPED_TRACE("never started");
    Rig rig(movie);
    CloseWithinDeadline(*rig.player);
  }
  {
    SCOPED_TRACE("awaiting the header");
    Rig rig(movie);
    CDownloadProgress progress;
    // An empty file: StartWeb returns while the header has not arrived.
    WriteFileBytes(rig.dir.File("web.qmv"), "");
    ASSERT_TRUE(rig.player->StartWeb(rig.dir.File("web.qmv"), progress));
    CloseWithinDeadline(*rig.player);
    // A Close before the header arrives is not reported as an unplayable movie.
    EXPECT_FALSE(rig.notPlayable.load());
  }
  {
    SCOPED_TRACE("playing");
    Rig rig(movie);
    ASSERT_TRUE(rig.StartAndIndex());
    rig.clock.SetLimitMs(2000);
    rig.player->Play();
    // Close comes while the clock is between 1000 and 2000 ms, so play is still under way.
    ASSERT_TRUE(rig.clock.WaitUntilMs(1000));
    CloseWithinDeadline(*rig.player);
  }
  {
    SCOPED_TRACE("holding for more of the download");
    Rig rig(movie);
    CDownloadProgress progress;
    const std::size_t cut = movie.records[6].position - 8;
    WriteFileBytes(rig.dir.File("web.qmv"), std::string(movie.bytes.begin(), movie.bytes.begin() + static_cast<long>(cut)));
    progress.SetBytes(cut);
    ASSERT_TRUE(rig.player->StartWeb(rig.dir.File("web.qmv"), progress));
    ASSERT_TRUE(WaitFor([&] { return rig.player->VideoIndexed() == 37; }, std::chrono::seconds(20), "37 frames"));
    rig.player->Play();
    ASSERT_TRUE(WaitFor([&] { return rig.output.Paused(); }, std::chrono::seconds(20), "a hold"));
    CloseWithinDeadline(*rig.player);
  }
  {
    SCOPED_TRACE("ended");
    Rig rig(movie);
    ASSERT_TRUE(rig.StartAndIndex());
    rig.player->Play();
    ASSERT_TRUE(WaitFor([&] { return rig.ended.load(); }, std::chrono::seconds(20), "ended"));
    CloseWithinDeadline(*rig.player);
  }
}

TEST(QmvPlayerThreads, NewPictureIsToldOnceUntilReadAndMayBeReadInsideTheNotice) {
  {
    SCOPED_TRACE("nobody reads");
    // Four chunks give 25 frames in one play.
    Rig rig(PlayerMovie(4));
    ASSERT_TRUE(rig.StartAndIndex());
    const std::size_t before = rig.log.Frames().size();
    rig.player->Play();
    ASSERT_TRUE(WaitFor([&] { return rig.ended.load(); }, std::chrono::seconds(20), "ended"));
    EXPECT_EQ(rig.log.Frames().size(), before + 25);
    // 25 new pictures but a single notice, because nobody read the picture between them.
    EXPECT_EQ(rig.pictureNotices.load(), 1);
    // Reading Picture re-arms the notice, so the next play gives exactly one more.
    EXPECT_FALSE(rig.player->Picture().empty());  // re-arms
    rig.ended = false;
    rig.player->Play();
    ASSERT_TRUE(WaitFor([&] { return rig.ended.load(); }, std::chrono::seconds(20), "ended again"));
    EXPECT_EQ(rig.pictureNotices.load(), 2);
  }
  {
    SCOPED_TRACE("read inside every notice, then paused");
    Rig rig(PlayerMovie(20));
    ASSERT_TRUE(rig.StartAndIndex());
    // Reading inside each notice re-arms it, so every frame gets its own notice.
    rig.onPicture = [&rig] { EXPECT_FALSE(rig.player->Picture().empty()); };
    rig.clock.SetLimitMs(1000);  // frames 1..26 fall due by then
    rig.player->Play();
    ASSERT_TRUE(WaitFor([&] { return rig.pictureNotices.load() >= 25; }, std::chrono::seconds(20), "a notice a frame"));
    std::atomic<bool> paused{false};
    // Pause runs on its own thread while notices call back into the player, so a Pause that never
    // returns fails the wait instead of hanging the test.
    std::thread pauser([&] {
      rig.player->Pause();
      paused = true;
    });
    const bool returned = WaitFor([&] { return paused.load(); }, std::chrono::seconds(20), "Pause returns");
    if (returned)
      pauser.join();
    else
      pauser.detach();
    EXPECT_EQ(rig.player->CurrentState(), CQmvPlayer::State::kPaused);
  }
}

TEST(QmvPlayerThreads, PlayPauseAndSeekWhileTheIndexGrowsThenCloseWhileSeeking) {
  const CQmvTestBytes movie = PlayerMovie(40);
  Rig rig(movie);
  CDownloadProgress progress;
  const std::string web = rig.dir.File("web.qmv");
  WriteFileBytes(web, "");
  ASSERT_TRUE(rig.player->StartWeb(web, progress));
  // The download: 13 bytes at a time, each published once written.
  std::jthread download([&] {
    std::ofstream out(web, std::ios::binary | std::ios::app);
    for (std::size_t at = 0; at < movie.bytes.size(); at += 13) {
      const std::size_t n = std::min<std::size_t>(13, movie.bytes.size() - at);
      out.write(reinterpret_cast<const char*>(movie.bytes.data() + at), static_cast<std::streamsize>(n));
      out.flush();
      progress.SetBytes(at + n);
    }
    progress.Complete();
  });
  std::atomic<bool> seeking{true};
  std::jthread seeker([&] {
    // Seeks run nonstop on their own thread; n wraps from 45 back to 1.
    for (std::uint32_t n = 1; seeking; n = n % 45 + 1) rig.player->Seek(n);
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // At least 50 rounds of Play, Pause, Play, continuing until indexing is done, all within a 60 s
  // deadline.
  for (int i = 0; (i < 50 || !rig.player->IndexDone()) && std::chrono::steady_clock::now() < deadline; ++i) {
    rig.player->Play();
    rig.player->Pause();
    rig.player->Play();
  }
  ASSERT_TRUE(rig.player->IndexDone());
  EXPECT_EQ(rig.player->SoundIndexed(), 40u);
  EXPECT_EQ(rig.player->VideoIndexed(), 250u);
  // At most one past the last chunk and frame, where a play that ran out stopped.
  EXPECT_LE(rig.player->SoundCursor(), 41u);
  EXPECT_LE(rig.player->VideoCursor(), 251u);
  // Close runs while the seeker thread is still calling Seek; the seeker is stopped only after
  // Close returns.
  CloseWithinDeadline(*rig.player);
  seeking = false;
  seeker.join();
  // After Close no sound is left queued in the output.
  EXPECT_EQ(rig.output.QueuedBytes(), 0u);
}

TEST(QmvPlayerThreads, WebStartReturnsAtOnceAndADownloadEndingBeforeTheHeaderIsNotPlayable) {
  Rig rig(PlayerMovie(2));
  CDownloadProgress progress;
  const CQmvTestBytes movie = PlayerMovie(2);
  // Only 20 bytes, too few for a header: the header test already refuses a 31-byte cut.
  WriteFileBytes(rig.dir.File("web.qmv"), std::string(movie.bytes.begin(), movie.bytes.begin() + 20));
  progress.SetBytes(20);
  ASSERT_TRUE(rig.player->StartWeb(rig.dir.File("web.qmv"), progress));
  // StartWeb returns before a header is read, so nothing is unplayable yet.
  EXPECT_FALSE(rig.notPlayable.load());
  progress.Fail("서버에 연결할 수 없습니다.");
  EXPECT_TRUE(WaitFor([&] { return rig.notPlayable.load(); }, std::chrono::seconds(20), "not playable"));
  // The failed download also ends indexing.
  EXPECT_TRUE(rig.player->IndexDone());
}

TEST(QmvPlayerTest, WrongHeadersAreNotPlayable) {
  for (std::size_t word : {1u, 2u, 3u}) {
    SCOPED_TRACE(word);
    CQmvTestBytes movie = PlayerMovie(2);
    // Zeroes the magic, the microseconds per frame or the width, each of which the header test
    // refuses when it is 0.
    movie.Patch(word, 0);
    Rig rig(movie);
    EXPECT_FALSE(rig.player->StartLocal(rig.dir.File("m.qmv")));
    EXPECT_TRUE(rig.notPlayable.load());
    rig.player->Play();  // nothing to play, nothing breaks
    // A refused start leaves the player opened, and Play does nothing.
    EXPECT_EQ(rig.player->CurrentState(), CQmvPlayer::State::kOpened);
  }
}

TEST(QmvPlayerThreads, ASecondStartIsRefusedAndTheFirstMovieStays) {
  const CQmvTestBytes movie = PlayerMovie(4);
  Rig rig(movie);
  ASSERT_TRUE(rig.StartAndIndex());
  const std::vector<std::uint8_t> shown = rig.player->Picture();
  PlayerMovie(8).Save(rig.dir.File("other.qmv"));
  CDownloadProgress progress;
  // A second start is refused, local or web, while the first movie is loaded.
  EXPECT_FALSE(rig.player->StartLocal(rig.dir.File("other.qmv")));
  EXPECT_FALSE(rig.player->StartWeb(rig.dir.File("other.qmv"), progress));
  EXPECT_FALSE(rig.notPlayable.load());
  // The first movie's 4 chunks and 25 frames stay indexed.
  EXPECT_EQ(rig.player->SoundIndexed(), 4u);
  EXPECT_EQ(rig.player->VideoIndexed(), 25u);
  EXPECT_EQ(rig.player->Picture(), shown);
  rig.player->Play();
  EXPECT_TRUE(WaitFor([&] { return rig.ended.load(); }, std::chrono::seconds(20), "the first movie plays to its end"));
}
