// The player's cache copy in the private temporary folder is a temporary of
// the suite: a SIGTERM or SIGINT of the player removes it, and a start of the
// player removes one that a killed player left, while one of a running
// player stays.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "droviplayer/qmv_download.h"
#include "platform/paths.h"
#include "platform/temporary_files.h"
#include "tests/support/child_holding_temporary.h"
#include "tests/support/replaced_file_checks.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

// A cache copy's name as the player of process pid gives it.
std::string CacheName(pid_t pid) {
  return ".a]qmv-" + std::to_string(pid) + "-1.qtm.orvanta-" + std::to_string(pid) + "-Ab12Cd";
}

// A child process makes its cache copy, tells its name and waits; the
// signal ends it as the signal would and takes the copy with it.
TEST(QmvCacheCopy, ASignalOfThePlayerRemovesItsCopy) {
  CTempDir runtime;
  const CScopedEnv folder("XDG_RUNTIME_DIR", runtime.Path());
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    pid_t child = 0;
    std::string cache;
    ASSERT_NO_FATAL_FAILURE(StartChildHoldingTemporary(
        [] {
          // Held until the signal ends the child.
          auto* download = new CQmvDownload("http://127.0.0.1:9/a.qmv");
          return download->Prepare() ? download->CachePath() : std::string();
        },
        &child, &cache));
    EXPECT_EQ(cache.rfind(paths::TempFolder(), 0), 0u) << cache;
    EXPECT_TRUE(std::filesystem::exists(cache));
    ASSERT_NO_FATAL_FAILURE(SignalChildAndExpectItEndsByIt(child, signal));
    EXPECT_FALSE(std::filesystem::exists(cache));
  }
}

TEST(QmvCacheCopy, AStartRemovesOnlyTheCopiesOfEndedPlayers) {
  CTempDir runtime;
  const CScopedEnv folder("XDG_RUNTIME_DIR", runtime.Path());
  const std::string temp = paths::TempFolder();
  ASSERT_FALSE(temp.empty());
  const std::string left = CacheName(EndedProcessNumber());
  const std::string running = CacheName(::getppid());
  const std::string other = "a]qmv-1-1.qtm";  // not a name of the suite's temporaries
  for (const std::string& name : {left, running, other}) WriteFileBytes(temp + name, "cached");
  // A player's start, in a process of its own.
  const pid_t player = ::fork();
  ASSERT_GE(player, 0);
  if (player == 0) {
    RemoveTemporariesOnSignals();
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(player, &status, 0), player);
  std::vector<std::string> expected{running, other};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FilesIn(temp), expected);
}

}  // namespace
