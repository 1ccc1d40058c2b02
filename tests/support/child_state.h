#pragma once
// What the system says of a process the test started: whether it still
// exists (running, or a zombie nobody reaped) and whether it is a zombie.
#include <sys/types.h>

#include <string>

// True while /proc holds the process, zombie or not.
bool ProcessExists(pid_t pid);
// True when the process has exited but was not reaped.
bool IsZombie(pid_t pid);

// Writes an executable shell script (a "#!/bin/sh" line, then body).
void WriteShellScript(const std::string& path, const std::string& body);
