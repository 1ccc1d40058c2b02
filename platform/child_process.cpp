#include "platform/child_process.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <stop_token>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// How often the reaper looks at the children it was handed.
constexpr std::chrono::milliseconds kReaperPeriod{100};

// Reaps the children whose objects are gone. Its thread starts with the
// first child handed over, waits on its condition while it has none, and is
// stopped and joined when the program ends; a child still running then is
// left to the system.
class CChildReaper {
 public:
  ~CChildReaper() {
    if (m_thread.joinable()) {
      m_thread.request_stop();
      m_thread.join();
    }
  }

  void Adopt(pid_t pid, std::optional<Clock::time_point> killAt) {
    std::scoped_lock lock(m_mutex);
    m_children.push_back({pid, killAt});
    if (!m_thread.joinable()) m_thread = std::jthread([this](std::stop_token stop) { Run(stop); });
    m_wake.notify_all();
  }

  std::size_t Count() {
    std::scoped_lock lock(m_mutex);
    return m_children.size();
  }

 private:
  struct Child {
    pid_t pid;
    std::optional<Clock::time_point> killAt;
  };

  void Run(std::stop_token stop) {
    std::unique_lock lock(m_mutex);
    while (!stop.stop_requested()) {
      if (m_children.empty()) {
        m_wake.wait(lock, stop, [this] { return !m_children.empty(); });
        continue;
      }
      ReapExited();
      m_wake.wait_for(lock, stop, kReaperPeriod, [] { return false; });
    }
  }

  // Under the lock.
  void ReapExited() {
    const Clock::time_point now = Clock::now();
    std::erase_if(m_children, [now](Child& child) {
      int status = 0;
      const pid_t done = waitpid(child.pid, &status, WNOHANG);
      if (done == child.pid || (done < 0 && errno == ECHILD)) return true;
      if (child.killAt && now >= *child.killAt) {
        kill(child.pid, SIGKILL);
        child.killAt.reset();
      }
      return false;
    });
  }

  std::mutex m_mutex;
  std::condition_variable_any m_wake;
  std::vector<Child> m_children;
  std::jthread m_thread;
};

CChildReaper& Reaper() {
  static CChildReaper reaper;
  return reaper;
}

// Signals the child gets with their default action, whatever the starter
// ignores or catches.
constexpr int kDefaultSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGCHLD, SIGUSR1, SIGUSR2, SIGALRM};

}  // namespace

CChildProcess::~CChildProcess() {
  if (m_pid > 0 && !m_exited && !Poll()) Reaper().Adopt(m_pid, m_killAt);
}

bool CChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments) {
  if (m_pid > 0 && !m_exited) {
    m_startError = EBUSY;
    return false;
  }
  m_pid = 0;
  m_exited = false;
  m_exitCode.reset();
  m_termSignal = 0;
  m_killAt.reset();

  std::vector<char*> argv;
  argv.reserve(arguments.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t noSignals;
  sigemptyset(&noSignals);
  posix_spawnattr_setsigmask(&attributes, &noSignals);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int signal : kDefaultSignals) sigaddset(&defaults, signal);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  // glibc's posix_spawn waits for the exec and returns its error, so a
  // program that is missing or not executable is reported here.
  pid_t pid = 0;
  const int error = posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    m_startError = error;
    return false;
  }
  m_startError = 0;
  m_pid = pid;
  return true;
}

bool CChildProcess::Poll() {
  if (m_pid <= 0) return false;
  if (m_exited) return true;
  int status = 0;
  const pid_t done = waitpid(m_pid, &status, WNOHANG);
  if (done == m_pid) {
    Reaped(status);
    return true;
  }
  if (done < 0 && errno == ECHILD) {  // reaped elsewhere: nothing left to wait for
    m_exited = true;
    return true;
  }
  if (m_killAt && Clock::now() >= *m_killAt) {
    kill(m_pid, SIGKILL);
    m_killAt.reset();
  }
  return false;
}

void CChildProcess::Reaped(int status) {
  m_exited = true;
  if (WIFEXITED(status)) m_exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) m_termSignal = WTERMSIG(status);
}

void CChildProcess::Terminate(std::chrono::milliseconds grace) {
  // The child is not reaped yet, so its pid cannot have been given to
  // another process.
  if (m_pid <= 0 || Poll()) return;
  kill(m_pid, SIGTERM);
  m_killAt = Clock::now() + grace;
}

std::size_t ChildrenAwaitingReaper() { return Reaper().Count(); }
