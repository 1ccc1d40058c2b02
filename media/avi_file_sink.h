#pragma once
// Where a movie's bytes go: appended in order, with a seek back to patch the
// header at the end. The file sink buffers writes in a large block and hands
// it to the kernel on Flush, which the writer calls once per sound block, so a
// killed recording loses at most the last quarter second or so; any write,
// flush, seek or close that fails is reported as false, never thrown.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/atomic_file.h"

class IAviFileSink {
 public:
  virtual ~IAviFileSink() = default;
  // Writes all size bytes at the current position; false on a write error.
  virtual bool Write(const void* data, size_t size) = 0;
  // Hands what is buffered to the file (the kernel keeps it when the process
  // is killed; no sync to the disk); false on a write error.
  virtual bool Flush() { return true; }
  // Moves the write position to offset from the start; false on error.
  virtual bool SeekTo(uint64_t offset) = 0;
  // Hands everything to the file and closes it; false when bytes were lost.
  virtual bool Close() = 0;
  // The movie did not end well: Close replaces nothing (a file it would
  // have replaced stays as it was; a job's output beside it is removed, a
  // recording's file is kept for the repair).
  virtual void Abandon() {}
  // The system's text for the last failure (empty when none is known).
  virtual std::string LastErrorText() const = 0;
};

// How a movie file takes its name.
enum class EAviOutput {
  // A recording: written straight into its own new file, so a crash leaves
  // what was recorded for the repair; when the name already exists the
  // recording goes beside it ("<name>-녹화중-XXXXXX.avi", kept for the
  // repair when the recording does not end well) and replaces it only when
  // Close succeeds.
  kRecording,
  // A job's output (a join, a conversion, an export): always written beside
  // the name and renamed to it only when Close succeeds; a failed or
  // abandoned job leaves every file as it was.
  kWholeJob,
};

// A file on disk written through a buffer of its own. Up to 256 KiB a write
// keeps the kernel's page-cache copy cheap; much larger ones were several
// times slower here. The buffer is what a killed process loses, so the writer
// flushes it every sound block. A replacing file follows the suite's rule for
// replaced files (atomic_file.h: mode, owner, symbolic links).
class CAviFileSink : public IAviFileSink {
 public:
  static constexpr size_t kBufferBytes = 256u << 10;

  ~CAviFileSink() override;
  // Creates the file of path (UTF-8) as output says; nothing when it cannot
  // be created (the reason in *errorText when given).
  static std::unique_ptr<CAviFileSink> Create(const std::string& path, EAviOutput output,
                                              std::string* errorText = nullptr);
  // A recording's file.
  static std::unique_ptr<CAviFileSink> Create(const std::string& path, std::string* errorText = nullptr) {
    return Create(path, EAviOutput::kRecording, errorText);
  }

  bool Write(const void* data, size_t size) override;
  bool Flush() override;
  bool SeekTo(uint64_t offset) override;
  bool Close() override;
  void Abandon() override { m_abandoned = true; }
  std::string LastErrorText() const override { return m_lastError; }

  // The file the bytes go to until Close (the temporary when replacing).
  const std::string& WritingPath() const { return m_writingPath; }

 private:
  CAviFileSink() = default;
  bool WriteOut(const void* data, size_t size);
  void NoteError();

  int m_fd = -1;
  std::string m_writingPath;
  // Set when the bytes go beside an existing name (or a job's name).
  std::unique_ptr<CReplacementFile> m_replacement;
  std::vector<char> m_buffer;
  size_t m_used = 0;
  uint64_t m_written = 0;
  bool m_abandoned = false;
  std::string m_lastError;
};
