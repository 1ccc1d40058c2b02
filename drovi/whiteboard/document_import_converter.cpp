#include "drovi/whiteboard/document_import_converter.h"

#include <QDir>
#include <QProcess>
#include <QStringList>

#include <dirent.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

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

// Waits up to grace for the group to empty, reaping the leader meanwhile.
bool WaitForGroupEnd(QProcess& process, int pgid, std::chrono::milliseconds grace) {
  const auto deadline = Clock::now() + grace;
  while (true) {
    if (process.state() != QProcess::NotRunning) process.waitForFinished(kPollStep.count());
    if (!ProcessGroupAlive(pgid)) return true;
    if (Clock::now() >= deadline) return false;
    if (process.state() == QProcess::NotRunning) {
      // Only orphans are left; they are not ours to reap.
      struct timespec pause{0, 20'000'000};
      nanosleep(&pause, nullptr);
    }
  }
}

void EndGroup(QProcess& process, int pgid) {
  if (pgid <= 0) return;
  ::kill(-pgid, SIGTERM);
  if (WaitForGroupEnd(process, pgid, kTermGrace)) return;
  ::kill(-pgid, SIGKILL);
  WaitForGroupEnd(process, pgid, kTermGrace);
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
  QProcess process;
  QStringList arguments;
  for (const std::string& argument : run.arguments) arguments << QString::fromStdString(argument);
  process.setProgram(QString::fromStdString(run.program));
  process.setArguments(arguments);
  process.setWorkingDirectory(QString::fromStdString(run.workingFolder));
  process.setStandardInputFile(QProcess::nullDevice());
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  process.setChildProcessModifier([] {
    // A group of its own, so the converter's helpers can be ended with it,
    // and a lower priority, so a lecture being recorded keeps its pace.
    ::setsid();
    [[maybe_unused]] const int niceness = ::nice(10);
  });
  process.start();
  if (!process.waitForStarted(-1)) return EConverterEnd::kFailedToStart;
  const int pgid = static_cast<int>(process.processId());

  const auto deadline = Clock::now() + run.timeLimit;
  EConverterEnd end = EConverterEnd::kExited;
  while (process.state() != QProcess::NotRunning) {
    if (stop.stop_requested()) {
      end = EConverterEnd::kStopped;
      break;
    }
    if (Clock::now() >= deadline) {
      end = EConverterEnd::kTimedOut;
      break;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    process.waitForFinished(static_cast<int>(std::clamp(left, std::chrono::milliseconds(1), kPollStep).count()));
  }
  // Whatever ended the run, nothing of the group stays behind.
  EndGroup(process, pgid);
  return end;
}
