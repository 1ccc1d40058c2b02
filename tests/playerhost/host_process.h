#pragma once
// The built droviplayer-host started as a child with pipes on its standard
// input and output, for tests that drive it as a person at a terminal would.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/wait_for.h"

class CHostProcess {
 public:
  // Starts program with args; the environment is this process's.
  CHostProcess(const std::string& program, const std::vector<std::string>& args) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0) return;
    if (::pipe2(out, O_CLOEXEC) != 0) {
      ::close(in[0]);
      ::close(in[1]);
      return;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    m_pid = ::fork();
    if (m_pid == 0) {
      ::dup2(in[0], STDIN_FILENO);
      ::dup2(out[1], STDOUT_FILENO);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    m_in = in[1];
    m_out = out[0];
  }
  ~CHostProcess() {
    CloseInput();
    Stop();
    if (m_out >= 0) ::close(m_out);
  }
  CHostProcess(const CHostProcess&) = delete;
  CHostProcess& operator=(const CHostProcess&) = delete;

  bool Started() const { return m_pid > 0; }

  void WriteLine(const std::string& line) {
    const std::string text = line + "\n";
    if (m_in >= 0) (void)!::write(m_in, text.data(), text.size());
  }
  void CloseInput() {
    if (m_in >= 0) ::close(m_in);
    m_in = -1;
  }

  // Waits until a line equal to wanted has been printed (since the start).
  bool WaitForLine(const std::string& wanted,
                   std::chrono::milliseconds deadline = std::chrono::seconds(30)) {
    return WaitFor([&] { return HasLine(wanted); }, deadline, wanted.c_str());
  }
  bool HasLine(const std::string& wanted) {
    ReadAvailable();
    for (const std::string& line : m_lines)
      if (line == wanted) return true;
    return false;
  }
  // Lines printed so far.
  const std::vector<std::string>& Lines() {
    ReadAvailable();
    return m_lines;
  }

  // SIGTERM and the wait, SIGKILL after 10 s without an end; the raw wait
  // status, -1 when not started or already stopped.
  int Stop() {
    if (m_pid <= 0) return -1;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    const bool ended = WaitFor([&] { return ::waitpid(m_pid, &status, WNOHANG) == m_pid; },
                               std::chrono::seconds(10), "the host to end on SIGTERM");
    if (!ended) {
      ::kill(m_pid, SIGKILL);
      ::waitpid(m_pid, &status, 0);
    }
    m_pid = -1;
    return status;
  }

 private:
  void ReadAvailable() {
    if (m_out < 0) return;
    for (;;) {
      pollfd wait{m_out, POLLIN, 0};
      if (::poll(&wait, 1, 20) <= 0 || (wait.revents & (POLLIN | POLLHUP)) == 0) return;
      char buffer[4096];
      const ssize_t got = ::read(m_out, buffer, sizeof buffer);
      if (got <= 0) {
        ::close(m_out);
        m_out = -1;
        return;
      }
      m_pending.append(buffer, static_cast<size_t>(got));
      size_t newline;
      while ((newline = m_pending.find('\n')) != std::string::npos) {
        m_lines.push_back(m_pending.substr(0, newline));
        m_pending.erase(0, newline + 1);
      }
    }
  }

  pid_t m_pid = -1;
  int m_in = -1;
  int m_out = -1;
  std::string m_pending;
  std::vector<std::string> m_lines;
};
