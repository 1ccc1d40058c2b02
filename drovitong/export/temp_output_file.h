#pragma once
// A file written in the folder of the name it will get and renamed to that
// name only when it is complete: until Commit an earlier file of the name
// stays as it was, and Discard (or destruction without Commit) removes the
// partial file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

// Creates an empty file with a unique name beside path ("<path>.XXXXXX")
// and returns its descriptor (-1 when the folder is missing or not
// writable); tempPath gets its name.
int CreateTempFileBeside(const std::string& path, std::string& tempPath);

class CTempOutputFile {
 public:
  CTempOutputFile() = default;
  ~CTempOutputFile();
  CTempOutputFile(const CTempOutputFile&) = delete;
  CTempOutputFile& operator=(const CTempOutputFile&) = delete;

  // Creates the temporary file beside finalPath (UTF-8); false when the
  // folder is missing or not writable.
  bool Create(const std::string& finalPath);
  // Appends size bytes; false on a write error (every later write fails too).
  bool Write(const void* data, std::size_t size);
  // Overwrites bytes at offset and returns to the end.
  bool WriteAt(std::uint64_t offset, const void* data, std::size_t size);
  std::uint64_t Length() const { return m_length; }
  // Flushes, closes and renames over the final name; false (and the partial
  // file removed) when anything failed.
  bool Commit();
  void Discard();
  const std::string& TempPath() const { return m_tempPath; }

  // For tests: every file written after this call fails once failAfter of
  // its bytes are written, as a full disk would. Thread-safe.
  static void SetWriteFaultForTesting(std::optional<std::size_t> failAfter);

 private:
  std::FILE* m_file = nullptr;
  std::string m_tempPath;
  std::string m_finalPath;
  std::uint64_t m_length = 0;
  bool m_failed = false;
};
