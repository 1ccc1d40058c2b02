#include "drovitong/export/temp_output_file.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <vector>

namespace {
// The injected fault: a byte count, or -1 for none.
std::atomic<long long> g_failAfter{-1};
}  // namespace

void CTempOutputFile::SetWriteFaultForTesting(std::optional<std::size_t> failAfter) {
  g_failAfter = failAfter ? static_cast<long long>(*failAfter) : -1;
}

int CreateTempFileBeside(const std::string& path, std::string& tempPath) {
  std::vector<char> pattern(path.begin(), path.end());
  for (const char c : std::string(".XXXXXX")) pattern.push_back(c);
  pattern.push_back('\0');
  const int fd = mkstemp(pattern.data());
  if (fd >= 0) tempPath = pattern.data();
  return fd;
}

CTempOutputFile::~CTempOutputFile() { Discard(); }

bool CTempOutputFile::Create(const std::string& finalPath) {
  Discard();
  const int fd = CreateTempFileBeside(finalPath, m_tempPath);
  if (fd < 0) return false;
  m_file = fdopen(fd, "wb");
  if (m_file == nullptr) {
    close(fd);
    std::remove(m_tempPath.c_str());
    m_tempPath.clear();
    return false;
  }
  m_finalPath = finalPath;
  m_length = 0;
  m_failed = false;
  return true;
}

bool CTempOutputFile::Write(const void* data, std::size_t size) {
  if (m_file == nullptr || m_failed) return false;
  const long long failAfter = g_failAfter.load();
  if (failAfter >= 0 && m_length + size > static_cast<unsigned long long>(failAfter)) m_failed = true;
  if (!m_failed && size > 0 && std::fwrite(data, 1, size, m_file) != size) m_failed = true;
  if (m_failed) return false;
  m_length += size;
  return true;
}

bool CTempOutputFile::WriteAt(std::uint64_t offset, const void* data, std::size_t size) {
  if (m_file == nullptr || m_failed) return false;
  if (fseeko(m_file, static_cast<off_t>(offset), SEEK_SET) != 0 || std::fwrite(data, 1, size, m_file) != size ||
      fseeko(m_file, 0, SEEK_END) != 0) {
    m_failed = true;
  }
  return !m_failed;
}

bool CTempOutputFile::Commit() {
  if (m_file == nullptr) return false;
  bool ok = !m_failed && std::fflush(m_file) == 0 && fsync(fileno(m_file)) == 0;
  ok = std::fclose(m_file) == 0 && ok;
  m_file = nullptr;
  if (ok && std::rename(m_tempPath.c_str(), m_finalPath.c_str()) == 0) {
    m_tempPath.clear();
    return true;
  }
  std::remove(m_tempPath.c_str());
  m_tempPath.clear();
  return false;
}

void CTempOutputFile::Discard() {
  if (m_file != nullptr) {
    std::fclose(m_file);
    m_file = nullptr;
  }
  if (!m_tempPath.empty()) {
    std::remove(m_tempPath.c_str());
    m_tempPath.clear();
  }
}
