/*
 * Wraps one read-only descriptor; Open closes any earlier one first, and every read is positional,
 * so no seek state is shared between threads.
 */
#include "media/qmv_stream_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/positional_io.h"

CQmvStreamFile::~CQmvStreamFile() { Close(); }

bool CQmvStreamFile::Open(const std::string& path) {
  Close();
  m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  return m_fd >= 0;
}

void CQmvStreamFile::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

std::uint64_t CQmvStreamFile::Size() const {
  struct stat info {};
  // A closed file or a failed fstat reads as size 0, the same as an empty file.
  if (m_fd < 0 || ::fstat(m_fd, &info) != 0 || info.st_size < 0) return 0;
  return static_cast<std::uint64_t>(info.st_size);
}

bool CQmvStreamFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const {
  if (m_fd < 0) return false;
  return ReadAllAt(m_fd, out.data(), out.size(), offset);
}
