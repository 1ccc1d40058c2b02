#include "media/avi_file_sink.h"

#include <cerrno>
#include <cstring>

CAviFileSink::CAviFileSink(std::FILE* file) : m_file(file), m_buffer(kBufferBytes) {
  std::setvbuf(m_file, m_buffer.data(), _IOFBF, m_buffer.size());
}

CAviFileSink::~CAviFileSink() { Close(); }

std::unique_ptr<CAviFileSink> CAviFileSink::Create(const std::string& path, std::string* errorText) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    if (errorText != nullptr) *errorText = std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<CAviFileSink>(new CAviFileSink(file));
}

bool CAviFileSink::Write(const void* data, size_t size) {
  if (m_file == nullptr) return false;
  if (size == 0) return true;
  if (std::fwrite(data, 1, size, m_file) == size) return true;
  NoteError();
  return false;
}

bool CAviFileSink::Flush() {
  if (m_file == nullptr) return false;
  if (std::fflush(m_file) == 0) return true;
  NoteError();
  return false;
}

bool CAviFileSink::SeekTo(uint64_t offset) {
  if (m_file == nullptr) return false;
  if (std::fflush(m_file) == 0 && ::fseeko(m_file, static_cast<off_t>(offset), SEEK_SET) == 0) return true;
  NoteError();
  return false;
}

bool CAviFileSink::Close() {
  if (m_file == nullptr) return m_lastError.empty();
  const bool closed = std::fclose(m_file) == 0;
  m_file = nullptr;
  if (!closed) NoteError();
  return closed && m_lastError.empty();
}

void CAviFileSink::NoteError() {
  const int error = errno;
  if (m_lastError.empty()) m_lastError = error != 0 ? std::strerror(error) : "I/O error";
}
