/*
 * Writes a file under a temporary name made by mkstemp beside the target and renames it over the
 * target only in Commit. The temporary is removed on any failure, on Discard and in the
 * destructor. Open discards any earlier file first, and Write keeps a failure flag that blocks
 * later writes.
 */
#include "drovitong/makers/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

CReplacingFile::~CReplacingFile() { Discard(); }

bool CReplacingFile::Open(const std::string& target) {
  Discard();
  // An empty target or one ending in '/' has no file name to place a temporary beside.
  if (target.empty() || target.back() == '/') return false;
  std::string temp = target + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  m_fd = fd;
  m_failed = false;
  m_target = target;
  m_temp = std::move(temp);
  return true;
}

bool CReplacingFile::Write(const void* data, std::size_t size) {
  if (m_fd < 0 || m_failed) return false;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  while (size > 0) {
    const ssize_t put = ::write(m_fd, bytes, size);
    // A write interrupted by a signal is retried. A zero-byte write counts as a failure, so the
    // loop cannot spin forever.
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      m_failed = true;
      return false;
    }
    bytes += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

bool CReplacingFile::Commit() {
  if (m_fd < 0) return false;
  // mkstemp creates the file with mode 0600, so it is widened before the rename. The file is
  // closed even when an earlier step failed.
  bool ok = !m_failed && ::fsync(m_fd) == 0 && ::fchmod(m_fd, 0644) == 0;
  ok = ::close(m_fd) == 0 && ok;
  m_fd = -1;
  ok = ok && std::rename(m_temp.c_str(), m_target.c_str()) == 0;
  if (!ok) ::unlink(m_temp.c_str());
  m_temp.clear();
  return ok;
}

void CReplacingFile::Discard() {
  if (m_fd < 0) return;
  ::close(m_fd);
  ::unlink(m_temp.c_str());
  m_fd = -1;
  m_temp.clear();
}
