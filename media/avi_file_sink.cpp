#include "media/avi_file_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

CAviFileSink::~CAviFileSink() { Close(); }

std::unique_ptr<CAviFileSink> CAviFileSink::Create(const std::string& path, EAviOutput output,
                                                   std::string* errorText) {
  std::unique_ptr<CAviFileSink> sink(new CAviFileSink());
  // A device or a pipe cannot be replaced: it is written in place.
  struct stat info {};
  const bool device = ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
  if (device) {
    sink->m_fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  } else if (output == EAviOutput::kRecording) {
    // Never truncates: an existing name (or a link) is replaced on success.
    sink->m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  }
  if (sink->m_fd >= 0) sink->m_writingPath = path;
  if (sink->m_fd < 0 && !device && (output == EAviOutput::kWholeJob || errno == EEXIST)) {
    sink->m_replacement = std::make_unique<CReplacementFile>();
    // A recording beside an existing name stays on disk whatever happens to
    // the program, for the repair; a job's output is a temporary.
    const bool opened = output == EAviOutput::kRecording ? sink->m_replacement->OpenKept(path)
                                                         : sink->m_replacement->Open(path);
    if (opened) {
      sink->m_fd = sink->m_replacement->Fd();
      sink->m_writingPath = sink->m_replacement->TempPath();
    }
  }
  if (sink->m_fd < 0) {
    if (errorText != nullptr) *errorText = std::strerror(errno);
    sink->m_replacement.reset();
    return nullptr;
  }
  sink->m_buffer.resize(kBufferBytes);
  return sink;
}

bool CAviFileSink::WriteOut(const void* data, size_t size) {
  if (WriteAllToFile(m_fd, data, size, m_written)) return true;
  NoteError();
  return false;
}

bool CAviFileSink::Write(const void* data, size_t size) {
  if (m_fd < 0 || !m_lastError.empty()) return false;
  if (size == 0) return true;
  if (m_used + size > m_buffer.size() && !Flush()) return false;
  if (size >= m_buffer.size()) return WriteOut(data, size);
  std::memcpy(m_buffer.data() + m_used, data, size);
  m_used += size;
  return true;
}

bool CAviFileSink::Flush() {
  if (m_fd < 0 || !m_lastError.empty()) return false;
  const size_t used = m_used;
  m_used = 0;
  return used == 0 || WriteOut(m_buffer.data(), used);
}

bool CAviFileSink::SeekTo(uint64_t offset) {
  if (!Flush()) return false;
  if (::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) >= 0) return true;
  NoteError();
  return false;
}

bool CAviFileSink::Close() {
  if (m_fd < 0) return m_lastError.empty() && !m_abandoned;
  if (!m_abandoned) Flush();
  if (m_replacement) {
    m_fd = -1;  // the replacement closes it
    if (!m_lastError.empty() || m_abandoned) {
      m_replacement->Discard();
    } else if (!m_replacement->Commit()) {
      NoteError();
    }
    m_replacement.reset();
  } else {
    // A recording's own new file stays whatever happened: the repair reads
    // what it holds.
    if (::close(m_fd) != 0) NoteError();
    m_fd = -1;
  }
  return m_lastError.empty() && !m_abandoned;
}

void CAviFileSink::NoteError() {
  const int error = errno;
  if (m_lastError.empty()) m_lastError = error != 0 ? std::strerror(error) : "I/O error";
}
