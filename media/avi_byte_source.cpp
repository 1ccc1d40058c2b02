/*
 * Implements two byte sources: a file read with pread at explicit offsets, and an in-memory copy.
 * Both test offset and size against the length so the subtraction cannot underflow. The file
 * source owns its descriptor until destruction and keeps device and inode from fstat at open. It
 * tells a failed read, kept as the first errno, from a read that meets a shortened file.
 */
#include "media/avi_byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

CAviFileSource::CAviFileSource(int fd, uint64_t length, uint64_t device, uint64_t inode)
    : m_fd(fd), m_length(length), m_device(device), m_inode(inode) {}

CAviFileSource::~CAviFileSource() { ::close(m_fd); }

std::unique_ptr<CAviFileSource> CAviFileSource::Open(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  // Anything but a regular file is refused, and the descriptor is closed here since no object owns
  // it yet.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<CAviFileSource>(new CAviFileSource(fd, static_cast<uint64_t>(info.st_size),
                                                            static_cast<uint64_t>(info.st_dev),
                                                            static_cast<uint64_t>(info.st_ino)));
}

AviByteSourceOpener CAviFileSource::Opener() {
  return [](const std::string& path) -> std::unique_ptr<IAviByteSource> { return Open(path); };
}

bool CAviFileSource::ReadAt(uint64_t offset, void* data, size_t size) {
  // Testing offset first keeps m_length - offset from wrapping. For example, with length 100,
  // offset 90 and size 20, 20 > 10 gives false.
  if (offset > m_length || size > m_length - offset) return false;
  auto* out = static_cast<uint8_t*>(data);
  while (size > 0) {
    const ssize_t got = ::pread(m_fd, out, size, static_cast<off_t>(offset));
    // An interrupted read is retried, and a short read advances the offset and loops until size is
    // met.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // The drive or the file system failed: not the end of the data.
      if (m_readError == 0) m_readError = errno != 0 ? errno : EIO;
      return false;
    }
    if (got == 0) return false;  // the file got shorter since it was opened
    out += got;
    offset += static_cast<uint64_t>(got);
    size -= static_cast<size_t>(got);
  }
  return true;
}

bool CAviFileSource::FileIdentity(uint64_t& device, uint64_t& inode) const {
  device = m_device;
  inode = m_inode;
  return true;
}

CAviMemorySource::CAviMemorySource(const void* data, size_t size)
    : m_bytes(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size) {}

bool CAviMemorySource::ReadAt(uint64_t offset, void* data, size_t size) {
  if (offset > m_bytes.size() || size > m_bytes.size() - offset) return false;
  // Skipping the copy for size 0 keeps memcpy from being called with a possibly null destination.
  if (size > 0) std::memcpy(data, m_bytes.data() + offset, size);
  return true;
}
