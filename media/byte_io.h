#pragma once
// Byte sources and sinks for the picture codecs: a file or a block of memory
// behind one small interface, so every loader reads files and memory alike.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class IByteReader {
 public:
  virtual ~IByteReader() = default;
  // Reads up to size bytes; returns how many were read (0 at the end).
  virtual size_t Read(void* buffer, size_t size) = 0;
  // Moves count bytes forward; false when the data ends first.
  virtual bool Skip(uint64_t count) = 0;
  // Bytes left from the current position to the end.
  virtual uint64_t Remaining() const = 0;
};

class IByteWriter {
 public:
  virtual ~IByteWriter() = default;
  // Writes all size bytes; false on a write error.
  virtual bool Write(const void* data, size_t size) = 0;
  // Hands buffered bytes to the system; false on a write error.
  virtual bool Flush() = 0;
};

class CMemoryByteReader : public IByteReader {
 public:
  CMemoryByteReader(const void* data, size_t size);
  size_t Read(void* buffer, size_t size) override;
  bool Skip(uint64_t count) override;
  uint64_t Remaining() const override { return m_size - m_position; }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_position = 0;
};

class CFileByteReader : public IByteReader {
 public:
  CFileByteReader() = default;
  ~CFileByteReader() override;
  CFileByteReader(const CFileByteReader&) = delete;
  CFileByteReader& operator=(const CFileByteReader&) = delete;

  // Opens path (UTF-8) for binary reading.
  bool Open(const std::string& path);
  void Close();
  size_t Read(void* buffer, size_t size) override;
  bool Skip(uint64_t count) override;
  uint64_t Remaining() const override;

 private:
  std::FILE* m_file = nullptr;
  uint64_t m_size = 0;
};

class CFileByteWriter : public IByteWriter {
 public:
  CFileByteWriter() = default;
  ~CFileByteWriter() override;
  CFileByteWriter(const CFileByteWriter&) = delete;
  CFileByteWriter& operator=(const CFileByteWriter&) = delete;

  // Creates path (UTF-8), replacing any file of that name.
  bool Create(const std::string& path);
  // Flushes and closes; false when anything written was lost.
  bool Close();
  bool Write(const void* data, size_t size) override;
  bool Flush() override;

 private:
  std::FILE* m_file = nullptr;
  bool m_failed = false;
};
