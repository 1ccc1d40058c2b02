#pragma once
// The recently used documents: at most eight paths, the newest first, kept
// in the settings store under "Software\Local AppWizard-Generated
// Applications\DroviTong\Recent File List" as "File1" … "File8", written
// whenever the list changes.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kTongRecentFileKey =
    "Software\\Local AppWizard-Generated Applications\\DroviTong\\Recent File List";

class CRecentFileList {
 public:
  static constexpr std::size_t kSize = 8;

  explicit CRecentFileList(std::string keyPath = kTongRecentFileKey);

  // Reads the list from the store (an empty list when it has none).
  void Load();
  // Puts path first (once), drops the oldest beyond eight, and writes the
  // list. False when the store could not be written.
  bool Add(const std::string& path);
  // Takes a path out (a file that could not be opened) and writes the list.
  bool Remove(const std::string& path);

  const std::vector<std::string>& Paths() const { return m_paths; }

 private:
  bool Save() const;

  std::string m_keyPath;
  std::vector<std::string> m_paths;
};
