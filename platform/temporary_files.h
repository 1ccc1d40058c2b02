#pragma once
// The suite's temporary files: one way to name them, a list of the live ones
// that a SIGTERM or SIGINT removes before the program ends, and the clean-up
// of those a killed process left behind.
//
// A temporary beside "<folder>/<name>" is "<folder>/.<name>.orvanta-<pid>-XXXXXX"
// (the name shortened, whole characters, so the result fits a file name).
// Only a file named so is ever removed by the clean-up, and only when the
// process of its number is gone: a file the suite cannot show it made, or
// one of a running process, stays.
#include <sys/types.h>

#include <string>
#include <string_view>

// Creates a new temporary file beside target (which need not exist) with
// O_EXCL and the given mode (the umask applies), and lists it as live.
// Returns its descriptor, or -1 with errno set; tempPath gets its name.
int CreateTemporaryBeside(const std::string& target, std::string& tempPath, mode_t mode);

// Lists a file the caller made under a temporary name of its own as live,
// so a SIGTERM or SIGINT removes it.
void ListLiveTemporary(const std::string& path);
// The temporary was renamed to its final name (or removed by the caller):
// a signal no longer removes it.
void ForgetTemporary(const std::string& path);
// Removes the temporary and forgets it.
void RemoveTemporary(const std::string& path);

// The process number a temporary's file name carries, when name (without a
// folder) is one of the suite's temporary names; -1 otherwise.
pid_t TemporaryOwner(std::string_view name);

// Removes the suite's temporaries in folder whose process is gone (regular
// files only). The Once form looks at each folder once per process, so a
// save can call it cheaply every time.
void RemoveStaleTemporaries(const std::string& folder);
void RemoveStaleTemporariesOnce(const std::string& folder);

// Each program's start: SIGTERM and SIGINT remove the live temporaries and
// then end the program as they would have (the default action, re-raised).
// A signal the process ignores, or one with a handler already, is left alone.
// Also cleans the suite's private temporary folder once.
void RemoveTemporariesOnSignals();
