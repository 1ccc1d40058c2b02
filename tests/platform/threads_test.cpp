/*
 * Tests the threading helpers. CLockedQueue is a bounded queue whose Push waits for room and whose
 * Pop waits for items until a stop or Close. CSyncEvent waits end on Set, on stop or on timeout.
 * The steady clock comes with a sleep that a stop can end. Each thread test pairs a blocking call
 * with the event or stop that must release it, and uses long timeouts so a slow machine does not
 * fail.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/clock.h"
#include "platform/locked_queue.h"
#include "platform/sync_event.h"

namespace {

using namespace std::chrono_literals;

TEST(LockedQueueThreads, CarriesItemsInOrderBetweenThreads) {
  CLockedQueue<int> queue(8);  // small, so the producer waits for room
  constexpr int kItems = 10000;
  std::jthread producer([&](std::stop_token stop) {
    for (int i = 0; i < kItems; ++i) ASSERT_TRUE(queue.Push(i, stop));
  });
  // The consumer checks strict FIFO order over 10000 items, so a Push into the full 8-slot queue
  // must wait and must never drop an item.
  for (int i = 0; i < kItems; ++i) {
    std::optional<int> item = queue.Pop();
    ASSERT_TRUE(item);
    ASSERT_EQ(*item, i);
  }
}

TEST(LockedQueue, TryPushRefusesWhenFull) {
  CLockedQueue<int> queue(2);
  EXPECT_TRUE(queue.TryPush(1));
  EXPECT_TRUE(queue.TryPush(2));
  EXPECT_FALSE(queue.TryPush(3));
  EXPECT_EQ(queue.Size(), 2u);
}

// The one-slot queue is filled first so the second Push must block; request_stop then has to wake
// it with false. After Clear, Pop blocks until Close, and a closed queue refuses TryPush.
TEST(LockedQueueThreads, WaitsEndOnStopAndOnClose) {
  CLockedQueue<int> queue(1);
  ASSERT_TRUE(queue.TryPush(1));
  std::stop_source stopPush;
  CSyncEvent pushing;
  CSyncEvent pushReturned;
  std::thread pusher([&] {
    pushing.Set();
    EXPECT_FALSE(queue.Push(2, stopPush.get_token()));
    pushReturned.Set();
  });
  ASSERT_TRUE(pushing.WaitFor(10s));
  // The pusher is on its way into a full queue; a short look shows it waits.
  EXPECT_FALSE(pushReturned.WaitFor(20ms));
  stopPush.request_stop();
  EXPECT_TRUE(pushReturned.WaitFor(10s));
  pusher.join();

  queue.Clear();
  CSyncEvent popping;
  CSyncEvent popReturned;
  std::thread popper([&] {
    popping.Set();
    EXPECT_FALSE(queue.Pop());
    popReturned.Set();
  });
  ASSERT_TRUE(popping.WaitFor(10s));
  // Likewise the popper waits on the empty queue until it is closed.
  EXPECT_FALSE(popReturned.WaitFor(20ms));
  queue.Close();
  EXPECT_TRUE(popReturned.WaitFor(10s));
  popper.join();
  EXPECT_FALSE(queue.TryPush(3));
}

// Close stops new items but keeps old ones: the item pushed before it is still popped, and after
// that Pop and PopFor return nullopt at once instead of waiting.
TEST(LockedQueue, ClosedQueueStillDrains) {
  CLockedQueue<int> queue;
  queue.TryPush(7);
  queue.Close();
  EXPECT_EQ(queue.Pop(), 7);
  EXPECT_EQ(queue.Pop(), std::nullopt);
  EXPECT_EQ(queue.PopFor(1ms), std::nullopt);
}

TEST(SyncEventThreads, WaitEndsOnSetStopOrTimeout) {
  CSyncEvent event;
  EXPECT_FALSE(event.WaitFor(5ms));
  std::jthread setter([&] { event.Set(); });
  EXPECT_TRUE(event.Wait());
  // The event is reset so the next Wait cannot return on the earlier Set; a stop token already
  // requested must then make it return false at once.
  event.Reset();
  std::stop_source stop;
  stop.request_stop();
  EXPECT_FALSE(event.Wait(stop.get_token()));
}

// Sleeping uses no CPU, so a clock of CPU time would barely move; 45 leaves a small margin under
// the 50 ms slept.
TEST(SteadyClock, MeasuresWallTimeNotCpuTime) {
  const std::int64_t start = SteadyClock().NowMs();
  std::this_thread::sleep_for(50ms);  // sleeping costs no CPU time
  EXPECT_GE(SteadyClock().NowMs() - start, 45);
}

TEST(SteadyClockThreads, SleepEndsEarlyOnStop) {
  std::stop_source stop;
  std::jthread stopper([&] {
    std::this_thread::sleep_for(10ms);
    stop.request_stop();
  });
  const std::int64_t start = SteadyMillis();
  // The stop arrives after about 10 ms; false reports the stop, and a return under 5000 ms shows
  // that the 10 s sleep ended early.
  EXPECT_FALSE(SleepUnlessStopped(10s, stop.get_token()));
  EXPECT_LT(SteadyMillis() - start, 5000);
}

}  // namespace
