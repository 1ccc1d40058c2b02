/*
 * Creates the non-regular paths and runs a reader beside a watchdog thread that shares a flag,
 * mutex and condition variable with the caller. Memory growth is taken from the process's peak
 * resident size before and after the read.
 */
#include "tests/support/non_regular_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

// On Linux ru_maxrss is in KiB and only rises, so a difference shows new peak growth, not memory
// freed later.
long PeakMemoryKiB() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

std::string NonRegularFileName(ENonRegularFile kind) {
  switch (kind) {
    case ENonRegularFile::kDevZero: return "DevZero";
    case ENonRegularFile::kFifo: return "Fifo";
    case ENonRegularFile::kFolder: return "Folder";
  }
  return "?";
}

void MakeNonRegularFile(const std::string& path, ENonRegularFile kind) {
  int made = -1;
  switch (kind) {
    case ENonRegularFile::kDevZero: made = ::symlink("/dev/zero", path.c_str()); break;
    case ENonRegularFile::kFifo: made = ::mkfifo(path.c_str(), 0600); break;
    case ENonRegularFile::kFolder: made = ::mkdir(path.c_str(), 0700); break;
  }
  // ASSERT_EQ only returns from this void function on failure; the calling test goes on unless it
  // checks for a fatal failure.
  ASSERT_EQ(made, 0) << "cannot make " << NonRegularFileName(kind) << " at " << path;
}

void ExpectReadEndsWithFlatMemory(const std::function<void()>& read, const std::string& what,
                                  std::chrono::milliseconds deadline) {
  std::mutex mutex;
  std::condition_variable changed;
  bool done = false;
  std::thread watchdog([&] {
    std::unique_lock lock(mutex);
    // The predicate makes a notify sent before the wait began still count.
    if (changed.wait_for(lock, deadline, [&] { return done; })) return;
    std::fprintf(stderr, "FATAL: %s did not end within %lld ms; the reader hangs or reads without end\n",
                 what.c_str(), static_cast<long long>(deadline.count()));
    std::fflush(stderr);
    // _Exit skips destructors and atexit handlers, as the reading thread cannot be joined.
    std::_Exit(EXIT_FAILURE);
  });
  const long before = PeakMemoryKiB();
  read();
  const long after = PeakMemoryKiB();
  {
    std::lock_guard lock(mutex);
    done = true;
  }
  changed.notify_all();
  watchdog.join();
  EXPECT_LT(after - before, 64L * 1024) << what << " grew the peak memory by " << (after - before) << " KiB";
}
