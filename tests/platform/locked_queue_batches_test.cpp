// The locked queue in batches: items keep their order, a producer held up by
// a full queue goes on once it has drained to its refill mark, a consumer can
// wait for a batch, and every wait ends on close, clear or stop.
#include "platform/locked_queue.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/wait_for.h"

namespace {

using namespace std::chrono_literals;

// Whether the thread of the given id sleeps (state S in /proc): a consumer
// that sleeps on the queue has told it what it waits for.
bool Sleeps(pid_t thread) {
  std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
  std::string line;
  std::getline(stat, line);
  const size_t end = line.rfind(')');
  return end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'S';
}

TEST(LockedQueueBatchesThreads, AProducerHeldUpByAFullQueueGoesOnAtTheRefillMarkInOrder) {
  CLockedQueue<int> queue(4, 2);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(queue.Push(i));
  EXPECT_FALSE(queue.TryPush(99));
  std::atomic<int> pushed{4};
  std::jthread producer([&] {
    for (int i = 4; i < 10; ++i) {
      if (!queue.Push(i)) return;
      ++pushed;
    }
  });
  std::vector<int> taken;
  while (taken.size() < 10) {
    const std::optional<int> item = queue.Pop();
    ASSERT_TRUE(item.has_value());
    taken.push_back(*item);
  }
  producer.join();
  EXPECT_EQ(pushed, 10);
  EXPECT_EQ(taken, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(LockedQueueBatchesThreads, AConsumerWaitingForABatchWakesWhenItIsThere) {
  CLockedQueue<int> queue;
  std::atomic<bool> ready{false};
  std::jthread consumer([&] { ready = queue.WaitForItems(5); });
  for (int i = 0; i < 5; ++i) queue.Push(i);
  consumer.join();
  EXPECT_TRUE(ready);
  EXPECT_EQ(queue.Size(), 5u);

  // A batch larger than the queue can hold is a full queue.
  CLockedQueue<int> small(2, 1);
  small.Push(1);
  small.Push(2);
  EXPECT_TRUE(small.WaitForItems(7));
}

TEST(LockedQueueBatchesThreads, AConsumerOfOneItemWakesWhileAnotherWaitsForABatch) {
  CLockedQueue<int> queue;
  std::atomic<pid_t> popperThread{0};
  std::atomic<pid_t> batchThread{0};
  std::atomic<bool> popped{false};
  std::jthread popper([&] {
    popperThread = ::gettid();
    popped = queue.Pop().has_value();
  });
  ASSERT_TRUE(WaitFor([&] { return popperThread != 0 && Sleeps(popperThread); }, 20s, "the popper to wait"));
  std::jthread batch([&] {
    batchThread = ::gettid();
    queue.WaitForItems(3);
  });
  ASSERT_TRUE(WaitFor([&] { return batchThread != 0 && Sleeps(batchThread); }, 20s, "the batch to wait"));
  queue.Push(1);
  EXPECT_TRUE(WaitFor([&] { return popped.load(); }, 20s, "the popper to take the item"));
  queue.Close();
}

TEST(LockedQueueBatchesThreads, EveryWaitEndsOnCloseClearOrStop) {
  struct Case {
    const char* name;
    bool close;
    bool stop;
  };
  for (const Case& c : {Case{"close", true, false}, Case{"stop", false, true}}) {
    SCOPED_TRACE(c.name);
    CLockedQueue<int> queue(1, 0);
    queue.Push(0);
    std::stop_source stop;
    std::atomic<int> ended{0};
    std::optional<int> popped = 5;
    bool batch = true;
    bool pushed = true;
    CLockedQueue<int> empty;
    std::jthread producer([&] {
      pushed = queue.Push(1, stop.get_token());
      ++ended;
    });
    std::jthread waiter([&] {
      batch = empty.WaitForItems(3, stop.get_token());
      ++ended;
    });
    std::jthread popper([&] {
      CLockedQueue<int>& source = empty;
      popped = source.PopFor(1h, stop.get_token());
      ++ended;
    });
    if (c.close) {
      queue.Close();
      empty.Close();
    } else {
      stop.request_stop();
    }
    ASSERT_TRUE(WaitFor([&] { return ended == 3; }, 20s, "the waits to end"));
    EXPECT_FALSE(pushed);
    EXPECT_FALSE(batch);
    EXPECT_FALSE(popped.has_value());
  }

  // Clear makes room for a producer held up by a full queue.
  CLockedQueue<int> full(1, 0);
  full.Push(0);
  std::atomic<bool> pushed{false};
  std::jthread producer([&] { pushed = full.Push(1); });
  full.Clear();
  ASSERT_TRUE(WaitFor([&] { return pushed.load(); }, 20s, "the producer to go on"));
  EXPECT_EQ(full.TryPop(), 1);
}

TEST(LockedQueueBatches, AClosedQueueDrainsWhatItHolds) {
  CLockedQueue<int> queue(4, 2);
  queue.Push(1);
  queue.Push(2);
  queue.Close();
  EXPECT_FALSE(queue.Push(3));
  EXPECT_FALSE(queue.WaitForItems(3));
  EXPECT_EQ(queue.Pop(), 1);
  EXPECT_EQ(queue.PopFor(1h), 2);
  EXPECT_FALSE(queue.Pop().has_value());
}

}  // namespace
