#pragma once
// Reads lines from a file descriptor (the host's standard input) on a worker
// thread and hands each to a callback on that thread. The wait for input ends
// when the reader is destroyed: the worker is woken through a pipe of its own
// and joined, so a terminal that never types does not hold the program.
#include <functional>
#include <string>
#include <thread>

class CLineReader {
 public:
  using LineHandler = std::function<void(std::string line)>;
  using EndHandler = std::function<void()>;

  // onLine gets each line without its "\n" (and "\r"); onEnd runs once at
  // the end of the input or a read error, not when the reader is stopped.
  // Both run on the worker thread. The descriptor is not closed.
  CLineReader(int fd, LineHandler onLine, EndHandler onEnd = {});
  ~CLineReader();
  CLineReader(const CLineReader&) = delete;
  CLineReader& operator=(const CLineReader&) = delete;

  // False when the stop pipe could not be made (nothing is read then).
  bool Running() const { return m_thread.joinable(); }

 private:
  void Run(int fd);

  LineHandler m_onLine;
  EndHandler m_onEnd;
  int m_stop[2] = {-1, -1};
  std::thread m_thread;
};
