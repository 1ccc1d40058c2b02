/*
 * Tests CDownloadProgress, the byte count shared between a download and a reader thread.
 * WaitForMoreThan(n, stop) blocks until the count exceeds n and then returns true. It returns
 * false when the download completes, fails or is stopped, or when the reader's stop token fires.
 * The count never goes down, and the first end state reached stays.
 */
#include "media/qmv_stream_download_progress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "tests/support/wait_for.h"

TEST(QmvDownloadProgressThreads, WaitEndsOnGrowthEndOrStop) {
  struct Case {
    const char* what;
    std::function<void(CDownloadProgress&, std::jthread&)> wake;
    bool more;
  };
  const Case cases[] = {
      {"growth past n", [](CDownloadProgress& p, std::jthread&) { p.SetBytes(41); }, true},
      {"complete", [](CDownloadProgress& p, std::jthread&) { p.Complete(); }, false},
      {"failed", [](CDownloadProgress& p, std::jthread&) { p.Fail("서버에 연결할 수 없습니다."); }, false},
      {"stopped", [](CDownloadProgress& p, std::jthread&) { p.Stop(); }, false},
      {"reader stop", [](CDownloadProgress&, std::jthread& t) { t.request_stop(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CDownloadProgress progress;
    progress.SetBytes(40);  // exactly n is not more than n
    std::atomic<int> result{-1};
    // result stays -1 while the waiter blocks. The waiter is declared after progress, so its join
    // at the end of the iteration happens before progress is destroyed.
    std::jthread waiter([&](std::stop_token stop) { result = progress.WaitForMoreThan(40, stop) ? 1 : 0; });
    progress.SetBytes(30);  // a count never goes back
    EXPECT_EQ(progress.Bytes(), 40u);
    EXPECT_EQ(result.load(), -1);
    c.wake(progress, waiter);
    // The five-second bound makes a hang fail the test instead of stalling the suite.
    ASSERT_TRUE(WaitFor([&] { return result.load() != -1; }, std::chrono::seconds(5), "wait ends"));
    EXPECT_EQ(result.load(), c.more ? 1 : 0);
  }
}

TEST(QmvDownloadProgressTest, FirstEndStaysWithItsText) {
  CDownloadProgress progress;
  progress.Fail("서버에 연결할 수 없습니다.");
  // Complete after Fail changes nothing.
  progress.Complete();
  EXPECT_EQ(progress.CurrentState(), CDownloadProgress::State::kFailed);
  EXPECT_EQ(progress.FailureText(), "서버에 연결할 수 없습니다.");
}
