#pragma once
// A file written under a temporary name beside its target and renamed over
// it only when Commit succeeds, so the target is either the old file or the
// whole new one. A file dropped without Commit (or whose Commit fails) is
// removed.
#include <cstddef>
#include <cstdint>
#include <string>

class CReplacingFile {
 public:
  CReplacingFile() = default;
  ~CReplacingFile();
  CReplacingFile(const CReplacingFile&) = delete;
  CReplacingFile& operator=(const CReplacingFile&) = delete;

  // Makes the temporary file beside target. False when it cannot be made.
  bool Open(const std::string& target);
  // Appends; false once any write failed.
  bool Write(const void* data, std::size_t size);
  // Flushes, closes and renames over the target. The new file is 0644.
  bool Commit();
  // Closes and removes the temporary file.
  void Discard();

  bool IsOpen() const { return m_fd >= 0; }
  const std::string& TempPath() const { return m_temp; }

 private:
  int m_fd = -1;
  bool m_failed = false;
  std::string m_target;
  std::string m_temp;
};
