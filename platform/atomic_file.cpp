#include "platform/atomic_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/paths.h"
#include "platform/temporary_files.h"

namespace {

// The bytes after which a test's fault makes writes fail; -1: no fault.
std::atomic<long long> g_failAfter{-1};

// Makes the rename itself durable; a folder that cannot be synced changes nothing.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Gives the new file what the replaced one had: owner and group where the
// system allows it (a user may only pick a group of their own), then the
// mode (a change of owner clears set-id bits).
bool TakeOverIdentity(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  return ::fchmod(fd, old.st_mode & 07777) == 0;
}

}  // namespace

void SetAtomicWriteFaultForTesting(std::optional<size_t> failAfter) {
  g_failAfter.store(failAfter ? static_cast<long long>(*failAfter) : -1);
}

bool WriteAllToFile(int fd, const void* data, size_t size, uint64_t& written, std::optional<uint64_t> offset) {
  const auto* bytes = static_cast<const char*>(data);
  const long long failAfter = g_failAfter.load();
  for (size_t done = 0; done < size;) {
    size_t chunk = size - done;
    if (failAfter >= 0) {
      if (written >= static_cast<uint64_t>(failAfter)) {
        errno = ENOSPC;
        return false;
      }
      chunk = static_cast<size_t>(std::min<uint64_t>(chunk, static_cast<uint64_t>(failAfter) - written));
    }
    const ssize_t put = offset ? ::pwrite(fd, bytes + done, chunk, static_cast<off_t>(*offset + done))
                               : ::write(fd, bytes + done, chunk);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (put == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(put);
    written += static_cast<uint64_t>(put);
  }
  return true;
}

std::string ReplacedFilePath(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    char link[PATH_MAX];
    const ssize_t length = ::readlink(current.c_str(), link, sizeof link - 1);
    if (length <= 0) return current;
    const std::string target(link, static_cast<size_t>(length));
    current = target.front() == '/' ? target : paths::FolderOf(current) + target;
  }
  return current;
}

CReplacementFile::~CReplacementFile() { Discard(); }

bool CReplacementFile::Open(const std::string& path) { return OpenBeside(path, false); }

bool CReplacementFile::OpenKept(const std::string& path) { return OpenBeside(path, true); }

namespace {

// A recording's visible file beside target: "<stem>-녹화중-XXXXXX<ext>".
int CreateKeptBeside(const std::string& target, std::string& keptPath) {
  const std::string name = paths::FileNameOf(target);
  const size_t dot = name.rfind('.');
  const std::string ext = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
  std::string pattern = paths::FolderOf(target) + name.substr(0, name.size() - ext.size()) + "-녹화중-XXXXXX" + ext;
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const int fd = ::mkostemps(buffer.data(), static_cast<int>(ext.size()), O_CLOEXEC);
  if (fd >= 0) keptPath = buffer.data();
  return fd;
}

}  // namespace

bool CReplacementFile::OpenBeside(const std::string& path, bool keep) {
  Discard();
  if (path.empty() || path.back() == '/') {
    errno = EINVAL;
    return false;
  }
  m_target = ReplacedFilePath(path);
  RemoveStaleTemporariesOnce(paths::FolderOf(m_target));
  // A file that replaces another is private until Commit gives it the old
  // file's mode; a new one gets the umask's.
  struct stat old {};
  const bool replacing = ::stat(m_target.c_str(), &old) == 0;
  // A folder, a device or a pipe is never renamed over.
  if (replacing && !S_ISREG(old.st_mode)) {
    errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  m_keep = keep;
  m_fd = keep ? CreateKeptBeside(m_target, m_temp) : CreateTemporaryBeside(m_target, m_temp, replacing ? 0600 : 0666);
  if (m_fd < 0) {
    m_temp.clear();
    return false;
  }
  m_failed = false;
  m_error = 0;
  m_written = 0;
  return true;
}

bool CReplacementFile::Write(const void* data, size_t size, std::optional<uint64_t> offset) {
  if (m_fd < 0 || m_failed) {
    errno = m_fd < 0 ? EBADF : m_error;
    return false;
  }
  if (WriteAllToFile(m_fd, data, size, m_written, offset)) return true;
  m_failed = true;
  m_error = errno != 0 ? errno : EIO;
  return false;
}

bool CReplacementFile::Commit() {
  if (m_fd < 0) {
    errno = EBADF;
    return false;
  }
  int failure = m_failed ? m_error : 0;
  // Keeps the errno of the first step that failed.
  auto step = [&failure](bool ok) {
    if (!ok && failure == 0) failure = errno != 0 ? errno : EIO;
    return ok;
  };
  errno = 0;
  bool ok = failure == 0 && step(::fsync(m_fd) == 0);
  struct stat old {};
  if (ok && ::stat(m_target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ok = step(TakeOverIdentity(m_fd, old));
  ok = step(::close(m_fd) == 0) && ok;
  m_fd = -1;
  ok = ok && step(std::rename(m_temp.c_str(), m_target.c_str()) == 0);
  if (!ok) {
    if (!m_keep) RemoveTemporary(m_temp);
    m_temp.clear();
    errno = failure;
    return false;
  }
  ForgetTemporary(m_temp);
  m_temp.clear();
  SyncFolder(paths::FolderOf(m_target));
  return true;
}

void CReplacementFile::Discard() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  if (!m_keep) RemoveTemporary(m_temp);
  m_temp.clear();
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
  return WriteFileAtomically(path, bytes, nullptr);
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, int* error) {
  CReplacementFile file;
  errno = 0;
  const bool ok = file.Open(path) && file.Write(bytes.data(), bytes.size()) && file.Commit();
  if (!ok && error != nullptr) *error = errno != 0 ? errno : EIO;
  return ok;
}
