/*
 * Tests CQmvVideoClock, which decodes video nodes from a file into a CQmvPicture as a clock makes
 * each frame due. Both tests fill the node list straight from CQmvTestBytes' records, with no
 * walk. A virtual clock lets the decode times be checked exactly, and CTimedDecoder records each
 * frame number with the clock time of its decode.
 */
#include "droviplayer/qmv_video_clock.h"

#include <gtest/gtest.h>

#include <mutex>

#include "media/qmv_player_picture.h"
#include "media/qmv_stream_file.h"
#include "media/qmv_stream_header.h"
#include "media/qmv_stream_nodes.h"
#include "tests/droviplayer/qmv_test_bytes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_clock.h"
#include "tests/support/wait_for.h"

namespace {

// Notes the frame number (the chunk's first byte) and the clock's time of
// every decode.
class CTimedDecoder final : public IAviVideoDecoder {
 public:
  explicit CTimedDecoder(IClock& clock) : m_clock(clock) {}
  bool Open(const BitmapInfoHeader&) override { return true; }
  bool Decode(std::span<const uint8_t> chunk, std::span<uint8_t>, uint32_t) override {
    // Decodes happen on the clock's own thread while the test reads decoded after Stop, so both
    // sides take the mutex.
    std::lock_guard lock(mutex);
    decoded.push_back({chunk[0], m_clock.NowMs()});
    return true;
  }
  std::mutex mutex;
  std::vector<std::pair<int, std::int64_t>> decoded;

 private:
  IClock& m_clock;
};

}  // namespace

TEST(QmvVideoClockThreads, FramesFallDueOnTheTruncatedClockFromTheStartFrame) {
  CQmvTestBytes movie;
  // Frame n's payload holds n; frames 1, 11 and 21 are key frames, so starting at 11 begins on a
  // key frame.
  for (int n = 1; n <= 30; ++n) movie.Video(n % 10 == 1 ? kQmvKeyFrame : 0, 4, static_cast<std::uint8_t>(n));
  CTempDir dir;
  movie.SetLength().Save(dir.File("m.qmv"));
  CQmvStreamFile file;
  ASSERT_TRUE(file.Open(dir.File("m.qmv")));
  CQmvNodeList video;
  for (const QmvTestRecord& r : movie.records) video.Append(r.flags, r.length, r.position);

  // The clock starts at 1000 ms, so expected due times are offsets from it.
  CVirtualClock clock(1000);
  auto decoder = std::make_unique<CTimedDecoder>(clock);
  CTimedDecoder* seen = decoder.get();
  CQmvPicture picture(64, 48, std::move(decoder), {});
  std::atomic<int> pictures{0};
  std::atomic<bool> ranOut{false};
  const double ms = QmvMsPerFrame(40000);
  CQmvVideoClock videoClock(file, video, picture, clock, ms, {[&] { ++pictures; }, [&] { ranOut = true; }});
  // Frame numbers count from 1: frame 11 is the eleventh record.
  videoClock.Start(11);
  ASSERT_TRUE(WaitFor([&] { return ranOut.load(); }, std::chrono::seconds(20), "frames run out"));
  videoClock.Stop();

  std::lock_guard lock(seen->mutex);
  ASSERT_EQ(seen->decoded.size(), 20u);
  for (int k = 0; k < 20; ++k) {
    EXPECT_EQ(seen->decoded[k].first, 11 + k);
    // Frame 11 + k must be decoded at 1000 + QmvFrameDueMs(k, ms), counted from the start frame,
    // not from frame 1.
    EXPECT_EQ(seen->decoded[k].second, 1000 + QmvFrameDueMs(k, ms)) << k;
  }
  EXPECT_EQ(pictures.load(), 20);
  // After frame 30 the cursor points one past the last frame.
  EXPECT_EQ(videoClock.NextFrame(), 31u);
}

TEST(QmvVideoClockThreads, StopEndsAWaitAndKeepsTheCursor) {
  CQmvTestBytes movie;
  for (int n = 1; n <= 5; ++n) movie.Video(kQmvKeyFrame, 4, static_cast<std::uint8_t>(n));
  CTempDir dir;
  movie.SetLength().Save(dir.File("m.qmv"));
  CQmvStreamFile file;
  ASSERT_TRUE(file.Open(dir.File("m.qmv")));
  CQmvNodeList video;
  for (const QmvTestRecord& r : movie.records) video.Append(r.flags, r.length, r.position);
  CVirtualClock clock;
  clock.SetLimitMs(100);  // the clock parks before frame 4 (due at 117 ms)
  CQmvPicture picture(64, 48, std::make_unique<CTimedDecoder>(clock), {});
  CQmvVideoClock videoClock(file, video, picture, clock, QmvMsPerFrame(40000), {});
  videoClock.Start(1);
  // Frames 1 to 3 have been decoded and the clock waits for frame 4.
  ASSERT_TRUE(WaitFor([&] { return videoClock.NextFrame() == 4; }, std::chrono::seconds(20), "three frames"));
  videoClock.Stop();
  // Stop ends the wait without moving the cursor.
  EXPECT_EQ(videoClock.NextFrame(), 4u);
}
