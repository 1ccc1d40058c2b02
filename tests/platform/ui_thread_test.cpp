/*
 * Tests that work and messages posted from worker threads reach the UI thread through its event
 * loop. PostToUiThread queues calls in order, and RunOnUiThreadAndWait blocks its caller until the
 * UI thread has run the call. PostUserMessage delivers a CUserMessageEvent to a QObject's
 * customEvent. The test thread is the UI thread, so each test pumps events with ProcessEventsUntil
 * until the work it expects has arrived.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <atomic>
#include <thread>
#include <vector>

#include "platform/ui_thread.h"
#include "platform/user_messages.h"
#include "tests/support/event_loop.h"

namespace {

TEST(UiThreadThreads, WorkPostedFromWorkersArrivesOnTheUiThreadInOrder) {
  constexpr int kCalls = 1000;
  std::vector<int> seen;  // touched only on the UI thread
  std::atomic<bool> offUiThread{false};
  std::thread worker([&] {
    for (int i = 0; i < kCalls; ++i)
      PostToUiThread([&, i] {
        if (!IsUiThread()) offUiThread = true;
        seen.push_back(i);
      });
  });
  worker.join();
  // The worker has already posted all 1000 calls, but none runs until this thread pumps the loop;
  // each call also records if it ran off the UI thread.
  ASSERT_TRUE(ProcessEventsUntil([&] { return seen.size() == kCalls; }));
  EXPECT_FALSE(offUiThread);
  for (int i = 0; i < kCalls; ++i) ASSERT_EQ(seen[i], i);
}

TEST(UiThreadThreads, RunAndWaitReturnsAfterTheWorkRan) {
  EXPECT_TRUE(IsUiThread());
  int value = 0;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    RunOnUiThreadAndWait([&] { value = 42; });
    done = true;
  });
  // The worker blocks inside RunOnUiThreadAndWait until this loop runs its call, so joining before
  // pumping would never return; value is read only after the join.
  ASSERT_TRUE(ProcessEventsUntil([&] { return done.load(); }));
  worker.join();
  EXPECT_EQ(value, 42);
}

class Receiver : public QObject {
 public:
  std::vector<std::tuple<int, std::intptr_t, std::intptr_t>> messages;

 protected:
  // Other event types are ignored, so only user messages are recorded, each with its number and
  // both parameters.
  void customEvent(QEvent* event) override {
    if (event->type() != CUserMessageEvent::Type()) return;
    auto* message = static_cast<CUserMessageEvent*>(event);
    messages.emplace_back(message->Message(), message->WParam(), message->LParam());
  }
};

TEST(UserMessagesThreads, ArriveInOrderWithTheirParameters) {
  Receiver receiver;
  std::thread worker([&] {
    PostUserMessage(&receiver, kMsgMusicFinished, 1, 2);
    PostUserMessage(&receiver, kMsgWriterFinished, 3, 4);
  });
  worker.join();
  ASSERT_TRUE(ProcessEventsUntil([&] { return receiver.messages.size() == 2; }));
  EXPECT_EQ(receiver.messages[0], std::make_tuple(int(kMsgMusicFinished), std::intptr_t(1), std::intptr_t(2)));
  // The second message is compared by its raw number, 0x0400 plus 19, which pins the value of
  // kMsgWriterFinished.
  EXPECT_EQ(receiver.messages[1], std::make_tuple(0x0400 + 19, std::intptr_t(3), std::intptr_t(4)));
}

// Records the messages it receives into a log that outlives it.
class LoggingReceiver : public QObject {
 public:
  explicit LoggingReceiver(std::vector<int>* log) : m_log(log) {}

 protected:
  void customEvent(QEvent* event) override {
    if (event->type() == CUserMessageEvent::Type()) m_log->push_back(static_cast<CUserMessageEvent*>(event)->Message());
  }

 private:
  std::vector<int>* m_log;
};

// Both messages are queued before the delete, so when the survivor's message arrives the loop has
// passed the point where the doomed receiver's message would have been delivered.
TEST(UserMessages, AReceiverDestroyedFirstNeverSeesThem) {
  std::vector<int> doomedLog;
  std::vector<int> survivorLog;
  auto* doomed = new LoggingReceiver(&doomedLog);
  LoggingReceiver survivor(&survivorLog);
  PostUserMessage(doomed, kMsgSeekBar, 5);
  PostUserMessage(&survivor, kMsgMusicFinished);  // queued after the doomed receiver's message
  delete doomed;  // pending events go with it
  ASSERT_TRUE(ProcessEventsUntil([&] { return !survivorLog.empty(); }));
  EXPECT_TRUE(doomedLog.empty());
  EXPECT_EQ(survivorLog, std::vector<int>{int(kMsgMusicFinished)});
}

}  // namespace
