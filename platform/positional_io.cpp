/*
 * Loops pread or pwrite until the whole buffer has moved, advancing the pointer, the remaining
 * count and the file offset together after each partial transfer, so the descriptor's own offset
 * is left unchanged.
 */
#include "platform/positional_io.h"

#include <sys/types.h>
#include <unistd.h>

#include <cerrno>

bool ReadAllAt(int fd, void* data, std::size_t size, std::uint64_t offset) {
  auto* bytes = static_cast<std::uint8_t*>(data);
  while (size > 0) {
    const ssize_t got = ::pread(fd, bytes, size, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    // A zero return also fails: on a read it means the file ended, and on a write it means no
    // progress, which would otherwise loop forever.
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<std::size_t>(got);
    offset += static_cast<std::uint64_t>(got);
  }
  return true;
}

bool WriteAllAt(int fd, const void* data, std::size_t size, std::uint64_t offset) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  while (size > 0) {
    const ssize_t put = ::pwrite(fd, bytes, size, static_cast<off_t>(offset));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes += put;
    size -= static_cast<std::size_t>(put);
    offset += static_cast<std::uint64_t>(put);
  }
  return true;
}
