/*
 * The class keeps the length itself: appends go to offset m_length, and WriteAt leaves m_length
 * unchanged.
 */
#include "drovitong/export/temp_output_file.h"

bool CTempOutputFile::Create(const std::string& finalPath) {
  // The length is reset so a reused object appends from zero.
  m_length = 0;
  return m_file.Open(finalPath);
}

bool CTempOutputFile::Write(const void* data, std::size_t size) {
  if (!m_file.Write(data, size, m_length)) return false;
  // The length grows only after a successful write.
  m_length += size;
  return true;
}

bool CTempOutputFile::WriteAt(std::uint64_t offset, const void* data, std::size_t size) {
  return m_file.Write(data, size, offset);
}

bool CTempOutputFile::Commit() { return m_file.Commit(); }
