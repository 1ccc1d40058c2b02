#pragma once
// A failed job keeps no output of its own: the file it made at the output
// path is removed, while a file that stood there before the job opened the
// path (one its writer left whole) stays.
#include <cstdint>
#include <string>

class CFailedOutput {
 public:
  // Before the output is opened: notes what stands at path.
  void NoteBefore(const std::string& path);
  // After the job failed and its writer closed: removes the file at the
  // path unless it is the one noted.
  void Remove() const;

 private:
  std::string m_path;
  bool m_existed = false;
  uint64_t m_device = 0;
  uint64_t m_inode = 0;
};
