/*
 * Runs commands through popen and collects their whole output, and quotes text for the shell.
 */
#include "tests/support/process.h"

#include <sys/wait.h>

#include <cstdio>

CommandResult RunCommand(const std::string& command, bool withStderr) {
  CommandResult result;
  const std::string line = withStderr ? command + " 2>&1" : command;
  FILE* pipe = ::popen(line.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) result.output.append(buffer, got);
  const int status = ::pclose(pipe);
  // A command ended by a signal reports -1, as does one that could not start.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    // Each quote closes the quoted text, adds an escaped quote and reopens it: a'b becomes
    // 'a'\''b'.
    if (c == '\'') quoted += "'\\''";
    else quoted += c;
  }
  return quoted + "'";
}
