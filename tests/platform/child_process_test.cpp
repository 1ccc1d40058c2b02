// Child processes: started without a shell from an argument list, a failed
// start reported, an exit seen by polling, SIGTERM then SIGKILL, and a child
// that outlives its object still reaped, never signalled by the destructor.
#include "platform/child_process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <ostream>

#include "platform/paths.h"
#include "tests/support/child_state.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_for.h"

namespace {

using namespace std::chrono_literals;

// Each test gets its own temporary folder, and every script and marker file lives in it.
class ChildProcessTest : public ::testing::Test {
 protected:
  std::string Script(const std::string& name, const std::string& body) {
    const std::string path = m_dir.File(name);
    WriteShellScript(path, body);
    return path;
  }
  // Polls until Poll reports the exit, giving up after 20 seconds.
  static bool WaitForExit(CChildProcess& child) {
    return WaitFor([&] { return child.Poll(); }, 20s, "the child's exit");
  }

  CTempDir m_dir;
};

TEST_F(ChildProcessTest, ArgumentsArriveWholeWithoutAShell) {
  const std::string log = m_dir.File("arguments");
  // The script appends each argument it receives followed by '|', so a space, $, ; or * arriving
  // literally shows no shell split or expanded them.
  const std::string program = Script("args", "for a in \"$@\"; do printf '%s|' \"$a\" >> '" + log + "'; done\n");
  CChildProcess child;
  ASSERT_TRUE(child.Start(program, {"ExAyneqrms", "a b", "$HOME;*"}));
  EXPECT_GT(child.Pid(), 0);
  ASSERT_TRUE(WaitForExit(child));
  EXPECT_EQ(ReadFileBytes(log), "ExAyneqrms|a b|$HOME;*|");
  EXPECT_EQ(child.ExitCode(), 0);
  // Once Poll has seen the exit, the pid no longer exists, so Poll also reaped the child.
  EXPECT_FALSE(ProcessExists(child.Pid()));
}

TEST_F(ChildProcessTest, PollReportsTheExitCode) {
  CChildProcess child;
  ASSERT_TRUE(child.Start(Script("three", "exit 3\n"), {}));
  ASSERT_TRUE(WaitForExit(child));
  EXPECT_TRUE(child.HasExited());
  EXPECT_EQ(child.ExitCode(), 3);
  // A normal exit reports no signal.
  EXPECT_EQ(child.TermSignal(), 0);
}

TEST_F(ChildProcessTest, PollDoesNotBlockOnARunningChild) {
  CChildProcess child;
  ASSERT_TRUE(child.Start("/bin/sleep", {"30"}));
  // Poll returns at once for a running child and leaves ExitCode empty; sleep does not ignore
  // SIGTERM, so Terminate ends it with that signal.
  EXPECT_FALSE(child.Poll());
  EXPECT_FALSE(child.ExitCode().has_value());
  child.Terminate();
  ASSERT_TRUE(WaitForExit(child));
  EXPECT_EQ(child.TermSignal(), SIGTERM);
}

// make prepares the path before Start; the Missing case leaves it absent.
struct StartFailureCase {
  const char* name;
  int expectedError;
  void (*make)(const std::string& path);
};
void PrintTo(const StartFailureCase& c, std::ostream* os) { *os << c.name; }

class ChildProcessStartFailure : public ChildProcessTest, public ::testing::WithParamInterface<StartFailureCase> {};

TEST_P(ChildProcessStartFailure, IsReportedWithItsErrno) {
  const std::string path = m_dir.File("program");
  GetParam().make(path);
  CChildProcess child;
  EXPECT_FALSE(child.Start(path, {"x"}));
  // The errno of the failed start is kept; Pid stays 0 and Poll stays false, since there is no
  // child to wait for.
  EXPECT_EQ(child.StartError(), GetParam().expectedError);
  EXPECT_EQ(child.Pid(), 0);
  EXPECT_FALSE(child.Poll());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChildProcessStartFailure,
    ::testing::Values(StartFailureCase{"Missing", ENOENT, [](const std::string&) {}},
                      StartFailureCase{"NotExecutable", EACCES,
                                       [](const std::string& path) {
                                         // A script with mode 0644 exists but cannot be run,
                                         // giving EACCES, as running a folder does.
                                         WriteShellScript(path, "exit 0\n");
                                         chmod(path.c_str(), 0644);
                                       }},
                      StartFailureCase{"AFolder", EACCES,
                                       [](const std::string& path) { mkdir(path.c_str(), 0755); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChildProcessTest, AStartedObjectRefusesASecondStartWhileItsChildRuns) {
  CChildProcess child;
  ASSERT_TRUE(child.Start("/bin/sleep", {"30"}));
  // A second Start while the child runs fails with EBUSY; once that child has exited, the same
  // object starts a new one.
  EXPECT_FALSE(child.Start("/bin/true", {}));
  EXPECT_EQ(child.StartError(), EBUSY);
  child.Terminate();
  ASSERT_TRUE(WaitForExit(child));
  EXPECT_TRUE(child.Start("/bin/true", {}));
  ASSERT_TRUE(WaitForExit(child));
  EXPECT_EQ(child.ExitCode(), 0);
}

TEST_F(ChildProcessTest, TerminateKillsAChildThatIgnoresSigtermAfterTheGrace) {
  const std::string ready = m_dir.File("ready");
  CChildProcess child;
  // exec keeps the ignored SIGTERM, so the pid is the one that ignores it.
  ASSERT_TRUE(child.Start(Script("stubborn", "trap '' TERM\n: > '" + ready + "'\nexec sleep 30\n"), {}));
  // Waiting for the marker makes sure the trap is in place before Terminate is sent.
  ASSERT_TRUE(WaitFor([&] { return paths::FileExists(ready); }, 20s, "the trap"));
  const auto start = std::chrono::steady_clock::now();
  // Terminate returns within a second although the child ignores SIGTERM; the SIGKILL comes no
  // sooner than the 2000 ms grace, as the last check shows.
  child.Terminate(2000ms);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms);  // Terminate itself never waits out the grace
  EXPECT_FALSE(child.Poll());
  ASSERT_TRUE(WaitForExit(child));
  EXPECT_EQ(child.TermSignal(), SIGKILL);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 2000ms);
}

// The reaper runs on a thread of its own.
class ChildProcessThreads : public ChildProcessTest {};

// The child is still running when its object is destroyed: it is not signalled, finishes its work,
// and is then reaped, leaving no child awaiting the reaper.
TEST_F(ChildProcessThreads, TheDestructorLeavesARunningChildAloneAndItIsReapedLater) {
  const std::string done = m_dir.File("done");
  pid_t pid = 0;
  {
    CChildProcess child;
    ASSERT_TRUE(child.Start("/bin/sh", {"-c", "sleep 0.5; : > '" + done + "'"}));
    pid = child.Pid();
  }
  EXPECT_TRUE(ProcessExists(pid));
  ASSERT_TRUE(WaitFor([&] { return paths::FileExists(done); }, 20s, "the outliving child's work"));
  ASSERT_TRUE(WaitFor([&] { return !ProcessExists(pid); }, 20s, "the reaper"));
  EXPECT_TRUE(WaitFor([] { return ChildrenAwaitingReaper() == 0; }, 20s, "an empty reaper"));
}

// The child has already exited when the scope ends, so its pid is gone at once, without waiting
// for the reaper.
TEST_F(ChildProcessThreads, AnEndedChildIsReapedByTheDestructorItself) {
  pid_t pid = 0;
  {
    CChildProcess child;
    ASSERT_TRUE(child.Start("/bin/true", {}));
    pid = child.Pid();
    ASSERT_TRUE(WaitFor([&] { return IsZombie(pid); }, 20s, "the exit"));
  }
  EXPECT_FALSE(ProcessExists(pid));
}

// The 200 ms grace still leads to SIGKILL after the object is gone, and the killed child is
// reaped.
TEST_F(ChildProcessThreads, ATerminatedChildOutlivingItsObjectIsKilledAfterTheGrace) {
  const std::string ready = m_dir.File("ready");
  pid_t pid = 0;
  {
    CChildProcess child;
    ASSERT_TRUE(child.Start(Script("stubborn", "trap '' TERM\n: > '" + ready + "'\nexec sleep 30\n"), {}));
    ASSERT_TRUE(WaitFor([&] { return paths::FileExists(ready); }, 20s, "the trap"));
    pid = child.Pid();
    child.Terminate(200ms);
  }
  ASSERT_TRUE(WaitFor([&] { return !ProcessExists(pid); }, 20s, "the kill and the reaping"));
}

}  // namespace
