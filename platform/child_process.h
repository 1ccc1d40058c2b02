#pragma once
// CChildProcess: one program started from an argument list, without a shell.
//
// Start runs the program with posix_spawn and reports a failure to start,
// including a failed exec (a missing file, a file that is not executable),
// as the errno of the step that failed. Poll looks at the child with
// waitpid(WNOHANG) and never blocks. Terminate sends SIGTERM and, should the
// child still run after the grace period (5 s), SIGKILL; the escalation is
// driven by Poll while the owner polls, and by the reaper once the owner is
// gone, so no caller ever waits the grace period out.
//
// Ownership: an object owns its child until the child has exited and been
// reaped. Destroying the object never signals the child, which may well
// outlive its starter (Drovi shows its last box after DroviTong's dialog has
// closed); a child still running is handed to the process-wide reaper, a
// thread that reaps it when it exits (and sends a pending SIGKILL when its
// grace period ends), so no child is left a zombie. Only Terminate stops a
// child.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

class CChildProcess {
 public:
  static constexpr std::chrono::milliseconds kKillGrace{5000};

  CChildProcess() = default;
  ~CChildProcess();
  CChildProcess(const CChildProcess&) = delete;
  CChildProcess& operator=(const CChildProcess&) = delete;

  // Starts program (a path; no search along PATH) with these arguments after
  // its own name. False when it could not be started; StartError then holds
  // the errno. An object starts one child only: false (EBUSY) while one is
  // still owned.
  bool Start(const std::string& program, const std::vector<std::string>& arguments);
  int StartError() const { return m_startError; }

  // The child's process id; 0 before a start or after a failed one.
  pid_t Pid() const { return m_pid; }
  bool Started() const { return m_pid > 0; }

  // Reaps the child when it has exited (and sends a due SIGKILL); true once
  // it has exited. Never blocks.
  bool Poll();
  bool HasExited() const { return m_exited; }
  // The exit code of a child that ended with exit(); nullopt while it runs
  // or when a signal ended it.
  std::optional<int> ExitCode() const { return m_exitCode; }
  // The signal that ended the child; 0 when none did.
  int TermSignal() const { return m_termSignal; }

  // SIGTERM now, SIGKILL after grace when the child still runs then.
  // Nothing when the child has already exited.
  void Terminate(std::chrono::milliseconds grace = kKillGrace);

 private:
  void Reaped(int status);

  pid_t m_pid = 0;
  int m_startError = 0;
  bool m_exited = false;
  std::optional<int> m_exitCode;
  int m_termSignal = 0;
  std::optional<std::chrono::steady_clock::time_point> m_killAt;
};

// For tests: how many children the reaper still waits for.
std::size_t ChildrenAwaitingReaper();
