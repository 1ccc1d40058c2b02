#pragma once
// Runs the document converter as a child process (posix_spawn, no shell) in a
// process group of its own at nice 10, and makes sure that no process of the
// group outlives the run: on a time-out, a stop request or after the program
// ended, the group gets SIGTERM and, two seconds later, SIGKILL.
#include <chrono>
#include <stop_token>
#include <string>
#include <vector>

enum class EConverterEnd {
  kExited,         // the program ran and ended (any exit code)
  kFailedToStart,  // missing, not executable
  kTimedOut,
  kStopped,
};

struct SConverterRun {
  std::string program;
  std::vector<std::string> arguments;
  std::string workingFolder;
  std::chrono::milliseconds timeLimit{120000};
};

// Runs on the calling thread until the run has ended and its group is gone.
EConverterEnd RunConverter(const SConverterRun& run, std::stop_token stop);

// True while a process of group pgid other than a zombie exists.
bool ProcessGroupAlive(int pgid);
