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
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      RemoveTemporariesOnSignals();
      CQmvDownload download("http://127.0.0.1:9/a.qmv");
      if (!download.Prepare()) ::_exit(3);
      const std::string line = download.CachePath() + "\n";
      if (::write(pipeFds[1], line.data(), line.size()) != static_cast<ssize_t>(line.size())) ::_exit(4);
      for (;;) ::pause();
    }
    ::close(pipeFds[1]);
    std::string cache;
    char c = 0;
    while (::read(pipeFds[0], &c, 1) == 1 && c != '\n') cache += c;
    ::close(pipeFds[0]);
    ASSERT_FALSE(cache.empty());
    EXPECT_EQ(cache.rfind(paths::TempFolder(), 0), 0u) << cache;
    EXPECT_TRUE(std::filesystem::exists(cache));
    ::kill(child, signal);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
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
