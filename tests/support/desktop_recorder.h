#pragma once
// Replaces the desktop's opener for a test: records every address that would
// have been opened; the help pages can be installed into a software folder as
// scripts/run installs them.
#include <mutex>
#include <string>
#include <vector>

#include "platform/desktop.h"

class CDesktopRecorder {
 public:
  explicit CDesktopRecorder(bool opens = true);
  ~CDesktopRecorder();
  CDesktopRecorder(const CDesktopRecorder&) = delete;
  CDesktopRecorder& operator=(const CDesktopRecorder&) = delete;

  std::vector<std::string> Opened() const;

 private:
  mutable std::mutex m_mutex;
  std::vector<std::string> m_opened;
  DesktopOpenHandler m_previous;
};

// Copies the shipped help pages (resources/software/help) into softwareFolder.
void InstallHelpPages(const std::string& softwareFolder);
