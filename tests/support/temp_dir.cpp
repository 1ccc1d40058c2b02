/*
 * Makes a unique folder under the system temp folder and removes the whole tree on destruction.
 * The file also holds whole-file read and write helpers and a sorted folder listing used by
 * fixtures.
 */
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

CTempDir::CTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "orvanta-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX inside pattern's own buffer, so pattern holds the created name
  // afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  m_path = pattern + "/";
}

CTempDir::~CTempDir() {
  std::error_code error;
  // The error_code overload keeps the destructor from throwing when removal fails.
  std::filesystem::remove_all(m_path, error);
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  // A file that cannot be opened reads as an empty string, the same as an empty file.
  buffer << in.rdbuf();
  return buffer.str();
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}
