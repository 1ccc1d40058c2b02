#pragma once
// A fuzz input as a file the readers open by name: a memory file made once
// per process and refilled for each input, reached through a link of the
// given name in a private folder (removed when the process ends).
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

class CFuzzMemoryFile {
 public:
  explicit CFuzzMemoryFile(const char* name) : m_fd(::memfd_create("orvanta-fuzz", MFD_CLOEXEC)) {
    char folder[] = "/tmp/orvanta-fuzz-XXXXXX";
    if (m_fd < 0 || ::mkdtemp(folder) == nullptr) std::abort();
    m_folder = std::string(folder) + "/";
    m_path = m_folder + name;
    if (::symlink(("/proc/self/fd/" + std::to_string(m_fd)).c_str(), m_path.c_str()) != 0) std::abort();
  }
  ~CFuzzMemoryFile() {
    ::unlink(m_path.c_str());
    ::rmdir(m_folder.c_str());
  }

  // The folder of the link, ending in '/'.
  const std::string& Folder() const { return m_folder; }

  // The link's path; the file then holds exactly the given bytes.
  const std::string& Fill(const std::uint8_t* data, std::size_t size) {
    if (::ftruncate(m_fd, 0) != 0) std::abort();
    for (std::size_t done = 0; done < size;) {
      const ssize_t put = ::pwrite(m_fd, data + done, size - done, static_cast<off_t>(done));
      if (put <= 0) std::abort();
      done += static_cast<std::size_t>(put);
    }
    return m_path;
  }

 private:
  int m_fd;
  std::string m_folder;
  std::string m_path;
};
