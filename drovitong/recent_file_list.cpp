/*
 * Keeps a most-recent-first list of paths in memory and mirrors it to eight named values of a user
 * settings key. Load reads the list, and Add and Remove change it and then rewrite every slot.
 */
#include "drovitong/recent_file_list.h"

#include <algorithm>

#include "platform/settings_store.h"

namespace {

// Index 0 maps to "File1", so the slots are numbered from one.
std::string EntryName(std::size_t index) { return "File" + std::to_string(index + 1); }

}  // namespace

CRecentFileList::CRecentFileList(std::string keyPath) : m_keyPath(std::move(keyPath)) {}

void CRecentFileList::Load() {
  m_paths.clear();
  CSettingsKey key;
  if (!key.Open(SettingsScope::User, m_keyPath)) return;
  for (std::size_t i = 0; i < kSize; ++i) {
    const auto path = key.QueryString(EntryName(i));
    // Missing, empty and repeated entries are skipped, so gaps in the store close up.
    if (path && !path->empty() && std::find(m_paths.begin(), m_paths.end(), *path) == m_paths.end())
      m_paths.push_back(*path);
  }
}

bool CRecentFileList::Add(const std::string& path) {
  if (path.empty()) return true;
  std::erase(m_paths, path);
  m_paths.insert(m_paths.begin(), path);
  if (m_paths.size() > kSize) m_paths.resize(kSize);
  return Save();
}

bool CRecentFileList::Remove(const std::string& path) {
  if (std::erase(m_paths, path) == 0) return true;
  return Save();
}

bool CRecentFileList::Save() const {
  CSettingsKey key;
  if (!key.Open(SettingsScope::User, m_keyPath, /*create=*/true)) return false;
  bool ok = true;
  for (std::size_t i = 0; i < kSize; ++i)
    ok = key.SetString(EntryName(i), i < m_paths.size() ? m_paths[i] : std::string()) && ok;
  return ok;
}
