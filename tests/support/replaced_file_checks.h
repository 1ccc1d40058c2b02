#pragma once
// The checks every writer of the suite meets, over a table of writers: a
// full disk (the injected write fault) fails the job with its message and
// leaves the earlier file byte for byte, with nothing left beside it; a new
// file gets the umask's mode, a replaced one keeps its mode, and a save
// through a symbolic link keeps the link. Also what tests of temporaries
// need.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>

// Sets the process's umask for a scope.
class CUmaskScope {
 public:
  explicit CUmaskScope(mode_t mask) : m_saved(::umask(mask)) {}
  ~CUmaskScope() { ::umask(m_saved); }
  CUmaskScope(const CUmaskScope&) = delete;
  CUmaskScope& operator=(const CUmaskScope&) = delete;

 private:
  mode_t m_saved;
};

struct WriterOutcome {
  bool ok = false;
  std::string message;  // the job's message on failure
};

// One writer: it writes its file to the path it is given (named fileName,
// in a folder of the check's own) the way the product does.
struct WriterRow {
  const char* name;
  const char* fileName;
  std::size_t failAfter;  // bytes written before the injected full disk
  std::function<WriterOutcome(const std::string& path)> run;
  // A recording: what it wrote before the disk filled stays beside the
  // earlier file ("<stem>-녹화중-XXXXXX.avi") for the repair.
  bool keepsWhatItRecorded = false;
};
inline void PrintTo(const WriterRow& row, std::ostream* os) { *os << row.name; }

// The number of a process that has ended (its temporaries are stale).
pid_t EndedProcessNumber();

// Over an existing output, the disk full after row.failAfter bytes: the
// earlier file stays as it was, and beside it nothing (or, for a recording,
// only what it recorded).
void ExpectFullDiskKeepsEarlierFile(const WriterRow& row);
// Under umask 022: a new output is 0644, a replaced 0640 one stays 0640,
// and an output reached through a symbolic link is written to the link's
// target with the link kept.
void ExpectReplacementRule(const WriterRow& row);
