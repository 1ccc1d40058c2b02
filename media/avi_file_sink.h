#pragma once
// Where a movie's bytes go: appended in order, with a seek back to patch the
// header at the end. The file sink buffers writes in a large block and hands
// it to the kernel on Flush, which the writer calls once per sound block, so a
// killed recording loses at most the last quarter second or so; any write,
// flush, seek or close that fails is reported as false, never thrown.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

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
  // The system's text for the last failure (empty when none is known).
  virtual std::string LastErrorText() const = 0;
};

// A file on disk written through a C stream with its own buffer. Up to 256
// KiB a write keeps the kernel's page-cache copy cheap; much larger ones were
// several times slower here. The buffer is what a killed process loses, so
// the writer flushes it every sound block.
class CAviFileSink : public IAviFileSink {
 public:
  static constexpr size_t kBufferBytes = 256u << 10;

  ~CAviFileSink() override;
  // Creates (truncates) path, UTF-8; nothing when it cannot be created (the
  // reason in *errorText when given).
  static std::unique_ptr<CAviFileSink> Create(const std::string& path, std::string* errorText = nullptr);

  bool Write(const void* data, size_t size) override;
  bool Flush() override;
  bool SeekTo(uint64_t offset) override;
  bool Close() override;
  std::string LastErrorText() const override { return m_lastError; }

 private:
  explicit CAviFileSink(std::FILE* file);
  void NoteError();

  std::FILE* m_file;
  std::vector<char> m_buffer;
  std::string m_lastError;
};
