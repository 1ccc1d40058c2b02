/*
 * Builds the suite's folder paths from HOME and XDG variables with fixed fallbacks, each non-empty
 * result ending in '/', and offers small path-string helpers. TempFolder and StateFolder create
 * their last folder as a private directory, checked with lstat for type and owner and forced to
 * mode 0700; they return an empty string when that check fails. FolderOf, FileNameOf and
 * UpperExtension work only on the '/' and '.' characters and never touch the file system.
 */
#include "platform/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace paths {

namespace {

std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

// A folder that only we can use: ours, a real folder (not a link), mode 0700.
bool MakePrivateFolder(const std::string& folder) {
  // EEXIST is accepted so an existing folder is checked below instead of failing; an existing
  // symbolic link also gives EEXIST, and lstat then rejects it because it is not S_ISDIR.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0) return false;
  if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) return false;
  // A folder of ours with looser bits, e.g. 0755, is tightened to 0700 rather than refused.
  if ((info.st_mode & 0777) != 0700 && ::chmod(folder.c_str(), 0700) != 0) return false;
  return true;
}

}  // namespace

std::string WithTrailingSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder.push_back('/');
  return folder;
}

std::string ProgramFolder() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  // When /proc/self/exe cannot be read, the working folder is used instead.
  if (error) return WithTrailingSlash(std::filesystem::current_path().string());
  return WithTrailingSlash(exe.parent_path().string());
}

std::string HomeFolder() {
  std::string home = EnvOrEmpty("HOME");
  if (home.empty()) {
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
      home = entry->pw_dir;
  }
  if (home.empty()) home = "/tmp";
  return WithTrailingSlash(home);
}

std::string DefaultDataRoot() { return HomeFolder() + "avidata/"; }

std::string DefaultSoftwareFolder() {
  const std::string data = EnvOrEmpty("XDG_DATA_HOME");
  return (data.empty() ? HomeFolder() + ".local/share/" : WithTrailingSlash(data)) + "orvanta/";
}

std::string TempFolder() {
  std::string base = EnvOrEmpty("XDG_RUNTIME_DIR");
  std::string name = "orvanta";
  if (base.empty()) {
    base = EnvOrEmpty("TMPDIR");
    if (base.empty()) base = "/tmp";
    // The uid suffix keeps users apart in a shared base such as /tmp, e.g. uid 1000 gives a name
    // ending in -1000.
    name += "-" + std::to_string(::getuid());
  }
  const std::string folder = WithTrailingSlash(base) + name;
  if (!MakePrivateFolder(folder)) return std::string();
  return WithTrailingSlash(folder);
}

std::string StateFolder() {
  std::string base = EnvOrEmpty("XDG_STATE_HOME");
  if (base.empty()) base = HomeFolder() + ".local/state";
  // The parent is made with default permissions; only the last folder goes through
  // MakePrivateFolder.
  if (!MakeFolder(base)) return std::string();
  const std::string folder = WithTrailingSlash(base) + "orvanta";
  if (!MakePrivateFolder(folder)) return std::string();
  return WithTrailingSlash(folder);
}

bool MakeFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // The error from create_directories is ignored; success is judged by whether a folder exists
  // afterwards, so an already existing folder also gives true.
  return std::filesystem::is_directory(folder, error);
}

bool FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

bool IsSameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  // stat follows symbolic links, so a link and its target match by device and inode; if either
  // path fails to stat the answer is false.
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

std::string FolderOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  // Example: "a/b.txt" gives "a/"; a bare "b.txt" gives an empty string.
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string FileNameOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string UpperExtension(std::string_view path) {
  const std::string name = FileNameOf(path);
  // The dot is searched in the file name only, so "dir.v2/clip.avi" gives "AVI" and "dir.v2/clip"
  // gives empty; a name ending in '.' also gives empty.
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return std::string();
  std::string extension = name.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return extension;
}

}  // namespace paths
