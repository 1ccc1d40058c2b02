/*
 * Forks a child that reports its temporary's path over a pipe as one newline-ended line, then
 * pauses until a signal ends it. The parent reads that line. If no path arrives, it kills and
 * reaps the child before the assertion fails.
 */
#include "tests/support/child_holding_temporary.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/temporary_files.h"

void StartChildHoldingTemporary(const std::function<std::string()>& make, pid_t* child, std::string* path) {
  path->clear();
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  *child = ::fork();
  ASSERT_GE(*child, 0);
  if (*child == 0) {
    RemoveTemporariesOnSignals();
    const std::string made = make();
    // The distinct exit codes mark where the child gave up. The parent only sees an empty path.
    if (made.empty()) ::_exit(3);
    const std::string line = made + "\n";
    if (::write(pipeFds[1], line.data(), line.size()) != static_cast<ssize_t>(line.size())) ::_exit(4);
    for (;;) ::pause();
  }
  ::close(pipeFds[1]);
  char c = 0;
  while (::read(pipeFds[0], &c, 1) == 1 && c != '\n') *path += c;
  ::close(pipeFds[0]);
  // The child is ended before the fatal assertion, so a failed start leaves no paused process
  // behind.
  if (path->empty()) {
    ::kill(*child, SIGKILL);
    ::waitpid(*child, nullptr, 0);
  }
  ASSERT_FALSE(path->empty()) << "the child made no temporary";
}

void SignalChildAndExpectItEndsByIt(pid_t child, int signal) {
  ::kill(child, signal);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child that exits normally, instead of being ended by the signal, fails this check.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
}
