/*
 * Builds time-stamped file names and creates files under them without ever reusing an existing
 * file. StampedFileName and LocalTimeNow give the name, and CreateNewFile tries that name and then
 * its NumberedPath variants in turn.
 */
#include "drovitong/timeline/stamped_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

std::string StampedFileName(const std::string& folder, std::string_view tag, std::string_view extension,
                            const std::tm& time) {
  char stamp[96];
  // Fields are not zero-padded, so 9 March 2024 14:05:07 gives "2024-3-9-[14][5][7]". The folder
  // is joined as it is, so it must end with its separator.
  std::snprintf(stamp, sizeof stamp, "%d-%d-%d-[%d][%d][%d]", time.tm_year + 1900, time.tm_mon + 1, time.tm_mday,
                time.tm_hour, time.tm_min, time.tm_sec);
  return folder + std::string(tag) + stamp + std::string(extension);
}

std::tm LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

std::string NumberedPath(const std::string& path, int n) {
  if (n <= 1) return path;
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  // A dot counts only after the last slash, so "d.v/a" with n = 2 gives "d.v/a(2)".
  const std::size_t at = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : path.size();
  return path.substr(0, at) + "(" + std::to_string(n) + ")" + path.substr(at);
}

int CreateNewFile(const std::string& path, std::string& madePath) {
  constexpr int kMostTries = 10000;
  for (int n = 1; n <= kMostTries; ++n) {
    const std::string candidate = NumberedPath(path, n);
    // O_EXCL makes the existence check and the creation one step. EEXIST moves on to the next
    // number; any other error returns at once with open's errno.
    const int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      madePath = candidate;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}
