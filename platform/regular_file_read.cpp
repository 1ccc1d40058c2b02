/*
 * Opens a path without blocking and keeps the descriptor only when fstat shows a regular file,
 * then makes it blocking again; the stream and the two readers all open through it. ReadBounded
 * reads in 64 KiB chunks up to a target size, and the readers differ only in whether a longer file
 * is refused or cut.
 */
#include "platform/regular_file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

enum class EBound { kRefuseLonger, kCutLonger };

// *bytes changes only on kRead; any other outcome leaves it as it was.
ERegularFileRead ReadBounded(const std::string& path, std::size_t maxBytes, EBound bound, std::string* bytes) {
  ERegularFileRead result = ERegularFileRead::kRead;
  const int fd = OpenRegularFile(path, &result);
  if (fd < 0) return result;
  struct stat info {};
  std::string text;
  if (::fstat(fd, &info) == 0)
    text.reserve(std::min<std::size_t>(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)), maxBytes));
  // One byte past the bound tells a file that is too long (or grew).
  const std::size_t want = bound == EBound::kRefuseLonger ? maxBytes + 1 : maxBytes;
  char chunk[65536];
  while (text.size() < want) {
    const ssize_t got = ::read(fd, chunk, std::min(sizeof chunk, want - text.size()));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      result = ERegularFileRead::kReadError;
      break;
    }
    if (got == 0) break;
    text.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(fd);
  // Example with maxBytes 10 when refusing: want is 11, so reading an 11th byte means the file is
  // longer and gives kTooLarge. When cutting, want is 10 and this test never fires.
  if (result == ERegularFileRead::kRead && text.size() > maxBytes) result = ERegularFileRead::kTooLarge;
  if (result == ERegularFileRead::kRead) *bytes = std::move(text);
  return result;
}

}  // namespace

int OpenRegularFile(const std::string& path, ERegularFileRead* result) {
  ERegularFileRead outcome = ERegularFileRead::kRead;
  // Without O_NONBLOCK, opening a named pipe waits for a writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  struct stat info {};
  if (fd < 0) {
    outcome = errno == ENOENT || errno == ENOTDIR ? ERegularFileRead::kMissing : ERegularFileRead::kCannotOpen;
  } else if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    outcome = ERegularFileRead::kNotRegularFile;
  } else {
    const int flags = ::fcntl(fd, F_GETFL);
    // O_NONBLOCK is needed only for the open itself; clearing it gives the caller the blocking
    // descriptor the header promises.
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) outcome = ERegularFileRead::kCannotOpen;
  }
  if (outcome != ERegularFileRead::kRead && fd >= 0) {
    ::close(fd);
    fd = -1;
  }
  if (result != nullptr) *result = outcome;
  return fd;
}

std::FILE* OpenRegularFileStream(const std::string& path) {
  const int fd = OpenRegularFile(path);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "rb");
  // When fdopen fails the descriptor is still ours, so it is closed here; on success, fclose on
  // the stream closes it.
  if (file == nullptr) ::close(fd);
  return file;
}

ERegularFileRead ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string* bytes) {
  return ReadBounded(path, maxBytes, EBound::kRefuseLonger, bytes);
}

ERegularFileRead ReadRegularFileHead(const std::string& path, std::size_t maxBytes, std::string* bytes) {
  return ReadBounded(path, maxBytes, EBound::kCutLonger, bytes);
}
