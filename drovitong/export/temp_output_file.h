#pragma once
// A file written beside the name it will get and renamed to that name only
// when it is complete: until Commit an earlier file of the name stays as it
// was, and Discard (or destruction without Commit) removes the partial file.
// The suite's rule for replaced files holds (platform/atomic_file.h: the
// umask's mode for a new file, the old file's mode and owner for a replaced
// one, a symbolic link kept); SetAtomicWriteFaultForTesting makes its writes
// fail as on a full disk.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/atomic_file.h"

class CTempOutputFile {
 public:
  // Creates the temporary file beside finalPath (UTF-8); false when the
  // folder is missing or not writable.
  bool Create(const std::string& finalPath);
  // Appends size bytes; false on a write error (every later write fails too).
  bool Write(const void* data, std::size_t size);
  // Overwrites bytes at offset; later appends still go to the end.
  bool WriteAt(std::uint64_t offset, const void* data, std::size_t size);
  std::uint64_t Length() const { return m_length; }
  // Flushes, closes and renames over the final name; false (and the partial
  // file removed) when anything failed.
  bool Commit();
  void Discard() { m_file.Discard(); }
  const std::string& TempPath() const { return m_file.TempPath(); }

 private:
  CReplacementFile m_file;
  std::uint64_t m_length = 0;
};
