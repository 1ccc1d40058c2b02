/*
 * Tells a child's state from /proc/PID/stat, for tests that check reaping, and writes small
 * executable shell scripts.
 */
#include "tests/support/child_state.h"

#include <sys/stat.h>

#include <fstream>

#include "tests/support/temp_dir.h"

namespace {

// The state letter of /proc/PID/stat (after the parenthesised name); 0 when
// the process is gone.
char ProcessStateLetter(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!stat || !std::getline(stat, line)) return 0;
  // A process name may hold ')' and spaces, so the last ')' is used. The state letter sits two
  // characters on, past the space.
  const auto nameEnd = line.rfind(')');
  if (nameEnd == std::string::npos || nameEnd + 2 >= line.size()) return 0;
  return line[nameEnd + 2];
}

}  // namespace

bool ProcessExists(pid_t pid) { return pid > 0 && ProcessStateLetter(pid) != 0; }

bool IsZombie(pid_t pid) { return pid > 0 && ProcessStateLetter(pid) == 'Z'; }

void WriteShellScript(const std::string& path, const std::string& body) {
  WriteFileBytes(path, "#!/bin/sh\n" + body);
  // Mode 0755 lets the script run by its path.
  chmod(path.c_str(), 0755);
}
