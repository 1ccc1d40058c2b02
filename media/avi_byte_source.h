#pragma once
// Random-access reading of a movie's bytes: a file opened read-only, or a
// block of memory. Readers of AVI files address every piece by its offset, so
// a size read from the file can always be checked against the length first.
//
// A read can miss for two reasons that callers must tell apart: the data ends
// first (a file cut short, which a repair works around), or the read fails
// (EIO from a failing drive, which nothing can work around). The second
// kind is kept by the source as its read error.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IAviByteSource {
 public:
  virtual ~IAviByteSource() = default;
  // Reads exactly size bytes at offset; false when the data ends first or the
  // read fails (then ReadError is set).
  virtual bool ReadAt(uint64_t offset, void* data, size_t size) = 0;
  // The length when the source was opened.
  virtual uint64_t Length() const = 0;
  // The identity of the file behind the source (device and inode), when
  // there is one.
  virtual bool FileIdentity(uint64_t& device, uint64_t& inode) const = 0;
  // The errno of the first read that failed (not one that met the end of the
  // data); 0 when none failed.
  virtual int ReadError() const { return 0; }
};

// Opens the file at a path (UTF-8) for reading; nothing when it cannot be
// opened.
using AviByteSourceOpener = std::function<std::unique_ptr<IAviByteSource>(const std::string& path)>;

// A file opened read-only (a read-only file opens as well as any other).
class CAviFileSource : public IAviByteSource {
 public:
  ~CAviFileSource() override;
  // Opens path (UTF-8); nothing when it cannot be opened or is no regular file.
  static std::unique_ptr<CAviFileSource> Open(const std::string& path);
  // Open as an opener.
  static AviByteSourceOpener Opener();

  bool ReadAt(uint64_t offset, void* data, size_t size) override;
  uint64_t Length() const override { return m_length; }
  bool FileIdentity(uint64_t& device, uint64_t& inode) const override;
  int ReadError() const override { return m_readError; }

 private:
  CAviFileSource(int fd, uint64_t length, uint64_t device, uint64_t inode);

  int m_fd;
  uint64_t m_length;
  uint64_t m_device;
  uint64_t m_inode;
  int m_readError = 0;
};

// A copy of bytes held in memory.
class CAviMemorySource : public IAviByteSource {
 public:
  CAviMemorySource(const void* data, size_t size);

  bool ReadAt(uint64_t offset, void* data, size_t size) override;
  uint64_t Length() const override { return m_bytes.size(); }
  bool FileIdentity(uint64_t&, uint64_t&) const override { return false; }

 private:
  std::vector<uint8_t> m_bytes;
};
