/*
 * Implements the byte sources and sinks over memory and over stdio files. The memory reader clamps
 * every read and skip to its size. The file reader takes the file's size from fstat at Open and
 * measures Remaining against the stream position. The file writer keeps a sticky failure flag:
 * after one failed write, flush or close, Write, Flush and Close all report false until the next
 * Create.
 */
#include "media/byte_io.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "platform/regular_file_read.h"

CMemoryByteReader::CMemoryByteReader(const void* data, size_t size)
    : m_data(static_cast<const uint8_t*>(data)), m_size(data != nullptr ? size : 0) {}

size_t CMemoryByteReader::Read(void* buffer, size_t size) {
  const size_t count = std::min(size, m_size - m_position);
  if (count > 0) std::memcpy(buffer, m_data + m_position, count);
  m_position += count;
  return count;
}

bool CMemoryByteReader::Skip(uint64_t count) {
  // A skip past the end leaves the reader at its end and reports failure.
  if (count > Remaining()) {
    m_position = m_size;
    return false;
  }
  m_position += static_cast<size_t>(count);
  return true;
}

CFileByteReader::~CFileByteReader() { Close(); }

bool CFileByteReader::Open(const std::string& path) {
  Close();
  m_file = OpenRegularFileStream(path);
  if (m_file == nullptr) return false;
  // The size is taken once here; Remaining compares the stream position against it.
  struct stat info {};
  if (::fstat(::fileno(m_file), &info) != 0) {
    Close();
    return false;
  }
  m_size = static_cast<uint64_t>(info.st_size);
  return true;
}

void CFileByteReader::Close() {
  if (m_file != nullptr) std::fclose(m_file);
  m_file = nullptr;
  m_size = 0;
}

size_t CFileByteReader::Read(void* buffer, size_t size) {
  if (m_file == nullptr || size == 0) return 0;
  return std::fread(buffer, 1, size, m_file);
}

bool CFileByteReader::Skip(uint64_t count) {
  // Unlike the memory reader, a skip past the end leaves the position where it was.
  if (m_file == nullptr || count > Remaining()) return false;
  return ::fseeko(m_file, static_cast<off_t>(count), SEEK_CUR) == 0;
}

uint64_t CFileByteReader::Remaining() const {
  if (m_file == nullptr) return 0;
  const off_t position = ::ftello(m_file);
  // A position beyond the recorded size reads as nothing left rather than wrapping around.
  if (position < 0 || static_cast<uint64_t>(position) > m_size) return 0;
  return m_size - static_cast<uint64_t>(position);
}

CFileByteWriter::~CFileByteWriter() { Close(); }

bool CFileByteWriter::Create(const std::string& path) {
  Close();
  // The failure flag is cleared only here, so a new file starts clean.
  m_failed = false;
  m_file = std::fopen(path.c_str(), "wb");
  return m_file != nullptr;
}

bool CFileByteWriter::Close() {
  if (m_file == nullptr) return !m_failed;
  if (std::fclose(m_file) != 0) m_failed = true;
  m_file = nullptr;
  return !m_failed;
}

bool CFileByteWriter::Write(const void* data, size_t size) {
  if (m_file == nullptr) return false;
  if (size > 0 && std::fwrite(data, 1, size, m_file) != size) m_failed = true;
  return !m_failed;
}

bool CFileByteWriter::Flush() {
  if (m_file == nullptr) return false;
  if (std::fflush(m_file) != 0) m_failed = true;
  return !m_failed;
}
