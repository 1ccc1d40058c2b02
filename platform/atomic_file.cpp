#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>

#include "platform/paths.h"

namespace {

// The bytes after which a test's fault makes writes fail; -1: no fault.
std::atomic<long long> g_failAfter{-1};

bool WriteAll(int fd, std::string_view bytes) {
  const long long failAfter = g_failAfter.load();
  for (size_t done = 0; done < bytes.size();) {
    size_t chunk = bytes.size() - done;
    if (failAfter >= 0) {
      if (done >= static_cast<size_t>(failAfter)) {
        errno = ENOSPC;
        return false;
      }
      chunk = std::min(chunk, static_cast<size_t>(failAfter) - done);
    }
    const ssize_t written = ::write(fd, bytes.data() + done, chunk);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

// Makes the rename itself durable; a folder that cannot be synced changes nothing.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void SetAtomicWriteFaultForTesting(std::optional<size_t> failAfter) {
  g_failAfter.store(failAfter ? static_cast<long long>(*failAfter) : -1);
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
  return WriteFileAtomically(path, bytes, nullptr);
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, int* error) {
  int failure = 0;
  // Keeps the errno of the first step that failed.
  auto step = [&failure](bool ok) {
    if (!ok && failure == 0) failure = errno != 0 ? errno : EIO;
    return ok;
  };
  if (path.empty() || path.back() == '/') {
    if (error != nullptr) *error = EINVAL;
    return false;
  }
  std::string temp = path + ".XXXXXX";
  errno = 0;
  const int fd = ::mkstemp(temp.data());
  if (!step(fd >= 0)) {
    if (error != nullptr) *error = failure;
    return false;
  }
  bool ok = step(WriteAll(fd, bytes));
  ok = ok && step(::fsync(fd) == 0);
  // mkstemp makes the file 0600; the files written here are ordinary ones.
  ok = ok && step(::fchmod(fd, 0644) == 0);
  ok = step(::close(fd) == 0) && ok;
  ok = ok && step(std::rename(temp.c_str(), path.c_str()) == 0);
  if (!ok) {
    ::unlink(temp.c_str());
    if (error != nullptr) *error = failure;
    return false;
  }
  SyncFolder(paths::FolderOf(path));
  return true;
}
