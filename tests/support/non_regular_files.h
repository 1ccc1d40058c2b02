#pragma once
// Files that are not regular files, put where a reader expects its file: a
// link to /dev/zero (endless bytes), a named pipe (an open that waits for a
// writer) and a folder. A reader given one must refuse it at once and read
// nothing into memory.
#include <chrono>
#include <functional>
#include <string>

enum class ENonRegularFile { kDevZero, kFifo, kFolder };

inline constexpr ENonRegularFile kNonRegularFiles[] = {ENonRegularFile::kDevZero, ENonRegularFile::kFifo,
                                                       ENonRegularFile::kFolder};

// "DevZero", "Fifo", "Folder" (for test names).
std::string NonRegularFileName(ENonRegularFile kind);

// Makes path (which must not exist; its folder must) a device link, a pipe
// or a folder, as kind says.
void MakeNonRegularFile(const std::string& path, ENonRegularFile kind);

// Runs read on the calling thread while a watchdog waits up to deadline. A
// reader that has not returned by then (blocked on a pipe, or filling memory
// from /dev/zero) cannot be stopped, so the watchdog ends the test program
// with a message naming what. Afterwards the test fails when the process's
// peak memory grew by more than 64 MiB during the read.
void ExpectReadEndsWithFlatMemory(const std::function<void()>& read, const std::string& what,
                                  std::chrono::milliseconds deadline = std::chrono::seconds(1));
