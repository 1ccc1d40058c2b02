#include "drovi/whiteboard/document_import_converter.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <fstream>
#include <sstream>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kPollStep{50};
constexpr std::chrono::seconds kTermGrace{2};

// The process group and state of /proc/<pid>/stat; false when it is gone.
bool ReadGroupAndState(const char* pid, long& group, char& state) {
  std::ifstream file(std::string("/proc/") + pid + "/stat");
  std::string text;
  if (!std::getline(file, text)) return false;
  // The command name is in parentheses and may hold spaces.
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream rest(text.substr(close + 1));
  long parent = 0;
  rest >> state >> parent >> group;
  return static_cast<bool>(rest);
}

void Pause(std::chrono::milliseconds step) {
  struct timespec pause{0, static_cast<long>(std::chrono::nanoseconds(step).count())};
  nanosleep(&pause, nullptr);
}

// Reaps the leader when it has ended; true once it is reaped.
bool Reap(pid_t leader, bool& reaped) {
  if (!reaped && ::waitpid(leader, nullptr, WNOHANG) == leader) reaped = true;
  return reaped;
}

// Waits up to grace for the group to empty, reaping the leader meanwhile.
// Orphans that are left are not ours to reap; zombies count as gone.
bool WaitForGroupEnd(pid_t leader, bool& reaped, std::chrono::milliseconds grace) {
  const auto deadline = Clock::now() + grace;
  while (true) {
    Reap(leader, reaped);
    if (!ProcessGroupAlive(leader)) return true;
    if (Clock::now() >= deadline) return false;
    Pause(std::chrono::milliseconds(20));
  }
}

void EndGroup(pid_t leader, bool& reaped) {
  ::kill(-leader, SIGTERM);
  if (!WaitForGroupEnd(leader, reaped, kTermGrace)) {
    ::kill(-leader, SIGKILL);
    WaitForGroupEnd(leader, reaped, kTermGrace);
  }
  if (!reaped && ::waitpid(leader, nullptr, 0) == leader) reaped = true;
}

}  // namespace

bool ProcessGroupAlive(int pgid) {
  if (pgid <= 0) return false;
  DIR* folder = opendir("/proc");
  if (!folder) return ::kill(-pgid, 0) == 0;
  bool alive = false;
  while (const dirent* entry = readdir(folder)) {
    if (!std::isdigit(static_cast<unsigned char>(entry->d_name[0]))) continue;
    long group = 0;
    char state = 0;
    if (ReadGroupAndState(entry->d_name, group, state) && group == pgid && state != 'Z' &&
        state != 'X') {
      alive = true;
      break;
    }
  }
  closedir(folder);
  return alive;
}

EConverterEnd RunConverter(const SConverterRun& run, std::stop_token stop) {
  std::vector<std::string> words{run.program};
  words.insert(words.end(), run.arguments.begin(), run.arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  // Spawned without a shell, in a group of its own (so the converter's
  // helpers can be ended with it), input and output on /dev/null.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  if (!run.workingFolder.empty())
    posix_spawn_file_actions_addchdir_np(&actions, run.workingFolder.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t leader = 0;
  const int spawned = ::posix_spawnp(&leader, run.program.c_str(), &actions, &attributes,
                                     argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return EConverterEnd::kFailedToStart;
  // A lower priority for the whole group, so a lecture being recorded keeps
  // its pace; processes the converter starts later inherit it.
  ::setpriority(PRIO_PGRP, static_cast<id_t>(leader), 10);

  const auto deadline = Clock::now() + run.timeLimit;
  EConverterEnd end = EConverterEnd::kExited;
  bool reaped = false;
  while (!Reap(leader, reaped)) {
    if (stop.stop_requested()) {
      end = EConverterEnd::kStopped;
      break;
    }
    if (Clock::now() >= deadline) {
      end = EConverterEnd::kTimedOut;
      break;
    }
    Pause(std::clamp(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()),
                     std::chrono::milliseconds(1), kPollStep));
  }
  // Whatever ended the run, nothing of the group stays behind.
  EndGroup(leader, reaped);
  return end;
}
