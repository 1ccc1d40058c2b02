/*
 * Keeps the per-user class store: section names are built from identifiers brought to braced upper
 * case, and the file is read whole, capped in size, with a missing file counted as an empty store.
 * Lookups read and parse the whole file on every call. Update serialises writers with an exclusive
 * flock on a separate lock file, then reads, applies the caller's change and writes the result in
 * one locked step.
 */
#include "platform/class_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/regular_file_read.h"

namespace class_store {

namespace {

// Maps case byte by byte in ASCII; the unsigned char cast keeps bytes above 127 out of the
// negative range that tolower and toupper must not receive.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Strips braces only when both ends have one: "{ab}" gives "ab", while "{ab" is returned as it is.
std::string_view WithoutBraces(std::string_view id) {
  if (id.size() >= 2 && id.front() == '{' && id.back() == '}') return id.substr(1, id.size() - 2);
  return id;
}

// Holds an exclusive flock on the store's lock file for its lifetime.
class CStoreLock {
 public:
  // O_NOFOLLOW makes the open fail on a symbolic link. flock is retried when a signal interrupts
  // it. Any other failure leaves m_fd at -1, so Held() is false and Update gives up.
  explicit CStoreLock(const std::string& lockPath) {
    m_fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0) return;
    int rc;
    do {
      rc = ::flock(m_fd, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
      ::close(m_fd);
      m_fd = -1;
    }
  }
  ~CStoreLock() {
    if (m_fd >= 0) ::close(m_fd);  // closing the descriptor drops the lock
  }
  CStoreLock(const CStoreLock&) = delete;
  CStoreLock& operator=(const CStoreLock&) = delete;
  bool Held() const { return m_fd >= 0; }

 private:
  int m_fd = -1;
};

// The file's text; an absent file is an empty store.
// A file that is no regular file, or far larger than any store, is refused.
std::optional<std::string> ReadStoreText(const std::string& path) {
  // 4 << 20 is 4194304 bytes, a cap that a real store stays far below.
  constexpr std::size_t kMaxStoreBytes = 4u << 20;
  std::string text;
  const ERegularFileRead read = ReadRegularFile(path, kMaxStoreBytes, &text);
  // A missing file becomes an empty text, which parses to no sections; every other outcome except
  // a full read gives nullopt.
  if (read == ERegularFileRead::kMissing) return std::string();
  if (read != ERegularFileRead::kRead) return std::nullopt;
  return text;
}

// Lowercases both the section key and the value name before the lookup; nullopt when either is
// absent.
std::optional<std::string> ValueOf(const Sections& sections, const std::string& key,
                                   const char* name) {
  const auto section = sections.find(Lower(key));
  if (section == sections.end()) return std::nullopt;
  const auto value = section->second.find(Lower(name));
  if (value == section->second.end()) return std::nullopt;
  return value->second;
}

}  // namespace

std::string StoreFile() {
  return paths::FolderOf(settings_store::UserFile()) + "classes.conf";
}

// "abc-1", "{abc-1}" and "{ABC-1}" all give "{ABC-1}", so the same class always maps to one
// section name.
std::string Braced(std::string_view id) { return "{" + Upper(WithoutBraces(id)) + "}"; }

std::string ClassKey(std::string_view classId) { return "CLSID\\" + Braced(classId); }

std::string TypeLibKey(std::string_view libId, std::string_view version) {
  return "TypeLib\\" + Braced(libId) + "\\" + std::string(version);
}

std::string CategoryKey(std::string_view categoryId) {
  return "Component Categories\\" + Braced(categoryId);
}

std::optional<Sections> Read() {
  const std::optional<std::string> text = ReadStoreText(StoreFile());
  if (!text) return std::nullopt;
  return settings_store::Parse(*text);
}

bool Update(const std::function<bool(Sections&)>& change) {
  const std::string path = StoreFile();
  if (!paths::MakeFolder(paths::FolderOf(path))) return false;
  // The store is read only after the lock is held. A second writer therefore waits and then reads
  // the first writer's result instead of overwriting it. The lock is released when the function
  // returns, after the write.
  CStoreLock lock(path + ".lock");
  if (!lock.Held()) return false;
  const std::optional<std::string> text = ReadStoreText(path);
  if (!text) return false;
  Sections sections = settings_store::Parse(*text);
  if (!change(sections)) return false;
  return WriteFileAtomically(path, settings_store::Format(sections));
}

std::optional<std::string> LibraryForClassId(std::string_view classId) {
  const std::optional<Sections> sections = Read();
  if (!sections) return std::nullopt;
  return ValueOf(*sections, ClassKey(classId), "InprocServer32");
}

std::optional<std::string> LibraryForProgId(std::string_view progId) {
  const std::optional<Sections> sections = Read();
  if (!sections) return std::nullopt;
  // The ProgID section's "CLSID" value names the class, and that class's section gives the
  // library. Both lookups use the one snapshot read above.
  const std::optional<std::string> classId = ValueOf(*sections, std::string(progId), "CLSID");
  if (!classId) return std::nullopt;
  return ValueOf(*sections, ClassKey(*classId), "InprocServer32");
}

}  // namespace class_store
