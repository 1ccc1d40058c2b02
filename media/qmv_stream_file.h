#pragma once
// One read-only descriptor on a web movie that may still be growing. Reads
// go through pread, so the walking thread, the video clock and the sound
// feeder share it without a shared file position.
#include <cstdint>
#include <span>
#include <string>

class CQmvStreamFile {
 public:
  CQmvStreamFile() = default;
  ~CQmvStreamFile();
  CQmvStreamFile(const CQmvStreamFile&) = delete;
  CQmvStreamFile& operator=(const CQmvStreamFile&) = delete;

  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return m_fd >= 0; }
  // Bytes in the file now.
  std::uint64_t Size() const;
  // Reads exactly out.size() bytes at offset; false on a short read.
  bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const;

 private:
  int m_fd = -1;
};
