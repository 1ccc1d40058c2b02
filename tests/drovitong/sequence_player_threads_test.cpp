// The sequence player on the virtual clock: frames come at start + n ×
// 1000 ÷ fps, a rate of 0 never starts, and a stop during a wait ends the
// worker before the next frame.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <chrono>
#include <mutex>
#include <vector>

#include "drovitong/panels/sequence_player.h"
#include "tests/support/virtual_clock.h"
#include "tests/support/wait_for.h"

namespace {

using namespace std::chrono_literals;

QImage Numbered(int frame) {
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(QColor(frame, 0, 0));
  return picture;
}

TEST(SequencePlayerThreads, PublishesEachFrameAtItsDeadline) {
  struct Case {
    int fps;
    std::vector<std::int64_t> times;
  };
  const Case cases[] = {{25, {1000, 1040, 1080, 1120}}, {30, {1000, 1033, 1066, 1100}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fps);
    CVirtualClock clock(1000);
    CSequencePlayer player(clock);
    std::mutex mutex;
    std::vector<std::int64_t> times;
    ASSERT_TRUE(player.Start(4, c.fps, Numbered, [&] {
      std::lock_guard lock(mutex);
      times.push_back(clock.NowMs());
    }));
    ASSERT_TRUE(WaitFor([&] { return !player.IsRunning(); }, 20s, "the sequence ends"));
    player.Stop();
    EXPECT_EQ(times, c.times);
    EXPECT_EQ(QColor(player.LatestFrame().pixel(0, 0)).red(), 3);
  }
}

TEST(SequencePlayerThreads, ARateOfZeroOrNoFramesNeverStarts) {
  CVirtualClock clock;
  CSequencePlayer player(clock);
  EXPECT_FALSE(player.Start(4, 0, Numbered, {}));
  EXPECT_FALSE(player.Start(0, 25, Numbered, {}));
  EXPECT_FALSE(player.IsRunning());
}

TEST(SequencePlayerThreads, AStopDuringAWaitEndsBeforeTheNextFrame) {
  CVirtualClock clock;
  clock.SetLimitMs(50);  // the wait for frame 2 (due at 80) is held here
  CSequencePlayer player(clock);
  ASSERT_TRUE(player.Start(10, 25, Numbered, {}));
  ASSERT_TRUE(WaitFor([&] { return player.FramesPublished() == 2; }, 20s, "two frames"));
  player.Stop();
  EXPECT_FALSE(player.IsRunning());
  EXPECT_EQ(player.FramesPublished(), 2);
  EXPECT_LT(clock.NowMs(), 80);
}

}  // namespace
