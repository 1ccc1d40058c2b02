#pragma once
// A file written under a temporary name beside its target and renamed over
// it only when Commit succeeds, so the target is either the old file or the
// whole new one. A file dropped without Commit (or whose Commit fails) is
// removed. The suite's rule for replaced files holds (platform/atomic_file.h).
#include <cstddef>
#include <string>

#include "platform/atomic_file.h"

class CReplacingFile {
 public:
  // Makes the temporary file beside target. False when it cannot be made.
  bool Open(const std::string& target) { return m_file.Open(target); }
  // Appends; false once any write failed.
  bool Write(const void* data, std::size_t size) { return m_file.Write(data, size); }
  // Flushes, closes and renames over the target.
  bool Commit() { return m_file.Commit(); }
  // Closes and removes the temporary file.
  void Discard() { m_file.Discard(); }

  bool IsOpen() const { return m_file.IsOpen(); }
  const std::string& TempPath() const { return m_file.TempPath(); }

 private:
  CReplacementFile m_file;
};
