// The standard-input reader: lines reach the handler in order on the worker,
// the end of input is reported once, and destroying the reader ends a wait
// for input that never comes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "playerhost/line_reader.h"
#include "tests/support/wait_for.h"

namespace {

// Owns both ends of a pipe. CloseWriter may run more than once, and the destructor also closes the
// read end that the reader was given.
class CPipe {
 public:
  CPipe() { EXPECT_EQ(::pipe(m_ends), 0); }
  ~CPipe() {
    CloseWriter();
    ::close(m_ends[0]);
  }
  int Reader() const { return m_ends[0]; }
  void Write(const std::string& text) {
    ASSERT_EQ(::write(m_ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  void CloseWriter() {
    if (m_ends[1] >= 0) ::close(m_ends[1]);
    m_ends[1] = -1;
  }

 private:
  int m_ends[2] = {-1, -1};
};

// The handlers run on the reader's worker thread, so every access takes the mutex and Lines
// returns a copy.
class CCollected {
 public:
  void Add(std::string line) {
    std::lock_guard lock(m_mutex);
    m_lines.push_back(std::move(line));
  }
  void End() {
    std::lock_guard lock(m_mutex);
    ++m_ends;
  }
  std::vector<std::string> Lines() {
    std::lock_guard lock(m_mutex);
    return m_lines;
  }
  int Ends() {
    std::lock_guard lock(m_mutex);
    return m_ends;
  }

 private:
  std::mutex m_mutex;
  std::vector<std::string> m_lines;
  int m_ends = 0;
};

TEST(LineReaderThreads, DeliversLinesInOrderAndTheEndOnce) {
  CPipe pipe;
  CCollected collected;
  CLineReader reader(
      pipe.Reader(), [&](std::string line) { collected.Add(std::move(line)); },
      [&] { collected.End(); });
  ASSERT_TRUE(reader.Running());
  // The CR before the LF is dropped, and the unterminated "SetPos " is held back. Exactly one line
  // arrives until the rest of it is written.
  pipe.Write("Play\r\nSetPos ");
  ASSERT_TRUE(WaitFor([&] { return collected.Lines().size() == 1; }));
  pipe.Write("30\n\nGetCurrentPos");
  // Closing the write end is the end of input. The last line, which has no newline, still arrives,
  // and the end is reported exactly once.
  pipe.CloseWriter();
  ASSERT_TRUE(WaitFor([&] { return collected.Ends() == 1; }));
  EXPECT_EQ(collected.Lines(),
            (std::vector<std::string>{"Play", "SetPos 30", "", "GetCurrentPos"}));
}

TEST(LineReaderThreads, StopsWhileWaitingForInput) {
  CPipe pipe;
  CCollected collected;
  const auto start = std::chrono::steady_clock::now();
  {
    CLineReader reader(
        pipe.Reader(), [&](std::string line) { collected.Add(std::move(line)); },
        [&] { collected.End(); });
    pipe.Write("one\n");
    ASSERT_TRUE(WaitFor([&] { return collected.Lines().size() == 1; }));
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(collected.Ends(), 0);
  // Written after the reader is gone, so it must never reach the handler.
  pipe.Write("after\n");
  EXPECT_EQ(collected.Lines(), std::vector<std::string>{"one"});
}

TEST(LineReaderThreads, ClosedDescriptorEndsAtOnce) {
  CCollected collected;
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[1]);
  // The writer is closed before the reader starts, so the first read already sees end of input.
  CLineReader reader(
      ends[0], [&](std::string line) { collected.Add(std::move(line)); },
      [&] { collected.End(); });
  ASSERT_TRUE(WaitFor([&] { return collected.Ends() == 1; }));
  EXPECT_TRUE(collected.Lines().empty());
  ::close(ends[0]);
}

}  // namespace
