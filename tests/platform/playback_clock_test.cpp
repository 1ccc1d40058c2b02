/*
 * Tests the playback clock: it holds its position while paused and advances from it while running.
 * WaitUntil blocks until the position reaches a target and then returns true, or returns false
 * once its stop token is triggered.
 */
#include "platform/playback_clock.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(PlaybackClockTest, StandsStillWhilePausedAndRunsWhenRunning) {
  CPlaybackClock clock;
  clock.SetPosition(5000000);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(clock.Position(), 5000000);
  clock.Run();
  std::this_thread::sleep_for(50ms);
  clock.Pause();
  const std::int64_t paused = clock.Position();
  EXPECT_GE(paused, 5000000 + 400000);
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(clock.Position(), paused);
}

TEST(PlaybackClockThreads, WaitEndsWhenDueOrStoppedButNotWhilePaused) {
  CPlaybackClock clock;
  std::stop_source stop;
  auto waiting = std::async(std::launch::async, [&] { return clock.WaitUntil(200000, stop.get_token()); });
  EXPECT_EQ(waiting.wait_for(60ms), std::future_status::timeout);  // paused at 0
  clock.Run();
  EXPECT_TRUE(waiting.get());
  EXPECT_GE(clock.Position(), 200000);

  clock.Pause();
  // A far target on a paused clock keeps the wait going until the stop request, which makes it
  // return false.
  auto stopped = std::async(std::launch::async, [&] { return clock.WaitUntil(100000000, stop.get_token()); });
  EXPECT_EQ(stopped.wait_for(30ms), std::future_status::timeout);
  stop.request_stop();
  EXPECT_FALSE(stopped.get());
}

// The clock is never run here, so only SetPosition moving it onto the target can end the wait.
TEST(PlaybackClockThreads, MovingThePositionWakesAWaiter) {
  CPlaybackClock clock;
  auto waiting = std::async(std::launch::async, [&] { return clock.WaitUntil(30000000, {}); });
  std::this_thread::sleep_for(20ms);
  clock.SetPosition(30000000);
  EXPECT_TRUE(waiting.get());
}

}  // namespace
