/*
 * Names, lists and removes the suite's temporary files. CreateTemporaryBeside makes a fresh file
 * named with the process number and six random letters, and records its path in a fixed table of
 * atomic slots. ForgetTemporary or RemoveTemporary frees that slot again. The SIGTERM and SIGINT
 * handler unlinks every path still live, while TemporaryOwner reads the number back from a name so
 * the stale sweep deletes only files whose process is gone.
 */
#include "platform/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <random>
#include <set>

#include "platform/paths.h"
#include "platform/text_encoding.h"

namespace {

constexpr std::string_view kMark = ".orvanta-";
constexpr size_t kRandomLetters = 6;
constexpr size_t kLongestName = NAME_MAX;
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// The live temporaries, readable from a signal handler: a fixed table whose
// slots are claimed and freed with atomics. A slot is read only while it is
// kLive; a temporary that finds no free slot is only left to the start-up
// clean-up.
enum : int { kFree = 0, kBusy = 1, kLive = 2 };
struct LiveSlot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX];
};
constexpr int kSlots = 64;
LiveSlot g_live[kSlots];
// Listing and forgetting take turns; only the signal handler reads without it.
std::mutex g_listMutex;
static_assert(std::atomic<int>::is_always_lock_free);

std::string RandomLetters() {
  static std::mutex mutex;
  static std::mt19937_64 engine{std::random_device{}()};
  std::lock_guard lock(mutex);
  std::string letters;
  for (size_t i = 0; i < kRandomLetters; ++i) letters += kLetters[engine() % kLetters.size()];
  return letters;
}

// Async-signal-safe: no allocation.
std::string_view NameOf(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash != nullptr ? std::string_view(slash + 1) : std::string_view(path);
}

void RemoveLiveTemporaries() {
  const pid_t self = ::getpid();
  // A slot in kBusy is being filled or freed and is skipped; the acquire load pairs with the
  // release store in ListLiveTemporary, so the path bytes are complete once kLive is seen.
  for (LiveSlot& slot : g_live) {
    if (slot.state.load(std::memory_order_acquire) != kLive) continue;
    // Only a name of this process's own is ever removed here.
    if (TemporaryOwner(NameOf(slot.path)) == self) ::unlink(slot.path);
  }
}

// This signal is blocked while its handler runs, so raise only makes it pending; once the default
// action is back and the handler returns, it ends the process as an unhandled signal would. errno
// is saved for the interrupted code.
void OnEndSignal(int signal) {
  const int saved = errno;
  RemoveLiveTemporaries();
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  ::sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  ::raise(signal);  // delivered with the default action once the handler returns
  errno = saved;
}

void InstallEndHandler(int signal) {
  struct sigaction current {};
  if (::sigaction(signal, nullptr, &current) != 0) return;
  if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) return;
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  ::sigemptyset(&action.sa_mask);
  ::sigaddset(&action.sa_mask, SIGTERM);
  ::sigaddset(&action.sa_mask, SIGINT);
  ::sigaction(signal, &action, nullptr);
}

}  // namespace

// For ".notes.txt.orvanta-4242-Ab3dE9", rfind takes the last mark, leaving "4242-Ab3dE9": four
// digits give 4242, and "-Ab3dE9" is a dash plus six known letters, so 4242 is returned. A mark at
// position 0 has no target name before it and is refused.
pid_t TemporaryOwner(std::string_view name) {
  if (name.size() < 2 || name.front() != '.') return -1;
  const size_t mark = name.rfind(kMark);
  if (mark == std::string_view::npos || mark == 0) return -1;
  std::string_view rest = name.substr(mark + kMark.size());
  long long pid = 0;
  size_t digits = 0;
  while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9' && digits < 10) {
    pid = pid * 10 + (rest[digits] - '0');
    ++digits;
  }
  if (digits == 0 || pid <= 0 || pid > INT_MAX) return -1;
  rest.remove_prefix(digits);
  if (rest.size() != 1 + kRandomLetters || rest.front() != '-') return -1;
  for (const char c : rest.substr(1)) {
    if (kLetters.find(c) == std::string_view::npos) return -1;
  }
  return static_cast<pid_t>(pid);
}

int CreateTemporaryBeside(const std::string& target, std::string& tempPath, mode_t mode) {
  const std::string folder = paths::FolderOf(target);
  const std::string ending = std::string(kMark) + std::to_string(::getpid()) + "-";
  // With NAME_MAX 255 and process 4242, the ending ".orvanta-4242-" has 14 bytes, leaving 255 - 1
  // - 14 - 6 = 234 bytes for the target's name, cut on a character boundary.
  const size_t room = kLongestName - 1 - ending.size() - kRandomLetters;
  const std::string stem = folder + "." + CutUtf8(paths::FileNameOf(target), room) + ending;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = stem + RandomLetters();
    // O_EXCL with O_CREAT fails rather than reuse an existing file; only that collision (EEXIST)
    // is retried with new letters.
    const int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) {
      tempPath = std::move(candidate);
      ListLiveTemporary(tempPath);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

void ListLiveTemporary(const std::string& path) {
  if (path.size() >= PATH_MAX) return;
  std::lock_guard lock(g_listMutex);
  for (LiveSlot& slot : g_live) {
    int expected = kFree;
    // Claiming the slot as kBusy before copying keeps the handler from reading a half-written
    // path; the release store of kLive then publishes it.
    if (!slot.state.compare_exchange_strong(expected, kBusy, std::memory_order_acquire)) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.state.store(kLive, std::memory_order_release);
    return;
  }
}

void ForgetTemporary(const std::string& path) {
  std::lock_guard lock(g_listMutex);
  for (LiveSlot& slot : g_live) {
    if (slot.state.load(std::memory_order_acquire) != kLive || path != slot.path) continue;
    int expected = kLive;
    if (slot.state.compare_exchange_strong(expected, kBusy, std::memory_order_acquire)) {
      slot.state.store(kFree, std::memory_order_release);
      return;
    }
  }
}

void RemoveTemporary(const std::string& path) {
  if (path.empty()) return;
  ::unlink(path.c_str());
  ForgetTemporary(path);
}

void RemoveStaleTemporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return;
  const int dirFd = ::dirfd(dir);
  const uid_t self = ::geteuid();
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t owner = TemporaryOwner(entry->d_name);
    if (owner <= 0 || owner == ::getpid()) continue;
    // kill with signal 0 only probes: success means the process runs, EPERM means it exists under
    // another user; only ESRCH lets the file go. A process number reused by a new process keeps
    // the file.
    if (::kill(owner, 0) == 0 || errno != ESRCH) continue;  // running, or not ours to ask
    struct stat info {};
    if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode) || info.st_uid != self) continue;
    ::unlinkat(dirFd, entry->d_name, 0);
  }
  ::closedir(dir);
}

// The folder is recorded before its sweep starts, so a second caller returns at once even
// mid-sweep; folders compare as strings, so two spellings of one folder are each swept.
void RemoveStaleTemporariesOnce(const std::string& folder) {
  static std::mutex mutex;
  static std::set<std::string> seen;
  {
    std::lock_guard lock(mutex);
    if (!seen.insert(folder).second) return;
  }
  RemoveStaleTemporaries(folder);
}

void RemoveTemporariesOnSignals() {
  InstallEndHandler(SIGTERM);
  InstallEndHandler(SIGINT);
  const std::string temp = paths::TempFolder();
  if (!temp.empty()) RemoveStaleTemporariesOnce(temp);
}
