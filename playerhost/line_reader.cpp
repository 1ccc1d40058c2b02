/*
 * Runs a poll loop on a worker thread that waits on both the input descriptor and the read end of
 * a private pipe. The destructor writes one byte into that pipe to wake the worker, then joins it.
 * Input is buffered until a newline, and an unterminated tail is delivered when the input ends.
 */
#include "playerhost/line_reader.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

CLineReader::CLineReader(int fd, LineHandler onLine, EndHandler onEnd)
    : m_onLine(std::move(onLine)), m_onEnd(std::move(onEnd)) {
  // Without the stop pipe nothing could wake the thread, so no thread starts and Running() reports
  // false.
  if (::pipe2(m_stop, O_CLOEXEC) != 0) {
    m_stop[0] = m_stop[1] = -1;
    return;
  }
  m_thread = std::thread([this, fd] { Run(fd); });
}

CLineReader::~CLineReader() {
  if (m_thread.joinable()) {
    const char wake = 1;
    while (::write(m_stop[1], &wake, 1) < 0 && errno == EINTR) {
    }
    m_thread.join();
  }
  for (int end : m_stop)
    if (end >= 0) ::close(end);
}

void CLineReader::Run(int fd) {
  std::string pending;
  char buffer[4096];
  for (;;) {
    pollfd waits[2] = {{fd, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
    if (::poll(waits, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // The stop pipe wins even while input is pending, and returning here skips both the buffered
    // tail and onEnd.
    if (waits[1].revents != 0) return;  // stopped: no end report
    if (waits[0].revents == 0) continue;
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) break;
    pending.append(buffer, static_cast<size_t>(got));
    size_t newline;
    while ((newline = pending.find('\n')) != std::string::npos) {
      std::string line = pending.substr(0, newline);
      pending.erase(0, newline + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      m_onLine(std::move(line));
    }
  }
  if (!pending.empty()) {
    if (pending.back() == '\r') pending.pop_back();
    m_onLine(std::move(pending));
  }
  if (m_onEnd) m_onEnd();
}
