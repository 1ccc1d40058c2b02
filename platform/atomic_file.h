#pragma once
// Replacing a file whole. The bytes go to a temporary file in the target's
// folder, are flushed to the disk (fsync) and the temporary file is renamed
// over the target, so a reader sees either the old file or the whole new one,
// never half of it. On any failure the temporary file is removed and the
// target is left as it was.
//
// One rule for every file the suite replaces this way: a new file gets the
// mode the umask gives (0644 under the usual 022); a replaced file keeps the
// mode, and where the system lets us its owner and group, of the file it
// replaces; a target that is a symbolic link stays a link, and the file it
// points to is the one replaced (the temporary is made beside that file).
// The temporary carries the suite's temporary name (temporary_files.h), so a
// SIGTERM removes it and a later start removes it after a kill -9.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// False when the file could not be written (the folder is missing or not
// writable, the disk is full, the target is a folder, ...).
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

// The same; on failure *error (when given) gets the errno of the step that
// failed (EINVAL for a path that names no file).
bool WriteFileAtomically(const std::string& path, std::string_view bytes, int* error);

// For tests: every file written after this call (by any writer made with
// CReplacementFile or WriteAllToFile) fails with ENOSPC once failAfter of its
// bytes are written, as a full disk would; nothing ends the fault but a call
// with std::nullopt. Thread-safe.
void SetAtomicWriteFaultForTesting(std::optional<size_t> failAfter);

// Writes all size bytes at the descriptor's position (or at *offset with
// pwrite when given), going on after EINTR and short writes. written counts
// the file's bytes so far for the test fault above and is advanced. False
// with errno set when a write failed.
bool WriteAllToFile(int fd, const void* data, size_t size, uint64_t& written,
                    std::optional<uint64_t> offset = std::nullopt);

// The file a save to path changes: path itself, or the file its symbolic
// links lead to (a dangling link's target, too).
std::string ReplacedFilePath(const std::string& path);

// The temporary file of one replacement. Open, write through Fd (or Write,
// which counts bytes for the test fault), then Commit or Discard;
// destruction without Commit discards.
class CReplacementFile {
 public:
  CReplacementFile() = default;
  ~CReplacementFile();
  CReplacementFile(const CReplacementFile&) = delete;
  CReplacementFile& operator=(const CReplacementFile&) = delete;

  // Makes the temporary beside the file path leads to. False (errno set)
  // when it cannot be made; EINVAL for a path that names no file or names a
  // device or a pipe, EISDIR for a folder.
  bool Open(const std::string& path);
  // The same for a recording over an existing name: the file beside the
  // target is a plain visible file ("<name>-녹화중-XXXXXX<ext>"), never one
  // of the suite's temporaries, so neither a signal nor a later clean-up
  // removes what was recorded; Discard closes it and keeps it for the repair.
  bool OpenKept(const std::string& path);
  // Appends (or writes at offset); false with errno set once a write failed.
  bool Write(const void* data, size_t size, std::optional<uint64_t> offset = std::nullopt);
  // Flushes to the disk, gives the file its mode (and owner), closes it and
  // renames it over the target. False (errno set, temporary removed) when
  // any step failed.
  bool Commit();
  // Closes and removes the temporary (closes and keeps a kept file).
  void Discard();

  bool IsOpen() const { return m_fd >= 0; }
  int Fd() const { return m_fd; }
  // The file that Commit replaces.
  const std::string& TargetPath() const { return m_target; }
  const std::string& TempPath() const { return m_temp; }

 private:
  bool OpenBeside(const std::string& path, bool keep);

  int m_fd = -1;
  bool m_keep = false;
  bool m_failed = false;
  int m_error = 0;
  uint64_t m_written = 0;
  std::string m_target;
  std::string m_temp;
};
