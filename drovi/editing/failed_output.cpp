/*
 * Notes the device and inode at the output path before the job opens it. Remove then deletes
 * whatever stands at the path, unless it is that same file.
 */
#include "drovi/editing/failed_output.h"

#include <sys/stat.h>

#include <cstdio>

namespace {

bool Identity(const std::string& path, uint64_t& device, uint64_t& inode) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return false;
  device = static_cast<uint64_t>(status.st_dev);
  inode = static_cast<uint64_t>(status.st_ino);
  return true;
}

}  // namespace

void CFailedOutput::NoteBefore(const std::string& path) {
  m_path = path;
  m_existed = Identity(path, m_device, m_inode);
}

void CFailedOutput::Remove() const {
  if (m_path.empty()) return;
  uint64_t device = 0;
  uint64_t inode = 0;
  // Nothing at the path: there is nothing to remove.
  if (!Identity(m_path, device, inode)) return;
  if (m_existed && device == m_device && inode == m_inode) return;
  std::remove(m_path.c_str());
}
