#pragma once
// Runs outside tools (ffmpeg, ffprobe) as independent makers and readers of
// the files the suite handles.
#include <string>

struct CommandResult {
  int exitCode = -1;
  std::string output;  // standard output (and standard error when asked)
};

// Runs the command through /bin/sh.
CommandResult RunCommand(const std::string& command, bool withStderr = false);

// Quotes a path for the shell.
std::string ShellQuote(const std::string& text);
