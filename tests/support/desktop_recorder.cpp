/*
 * Installs a recording handler for the desktop opener for the recorder's lifetime and restores the
 * previous handler on destruction. The mutex guards the list between the handler and Opened.
 */
#include "tests/support/desktop_recorder.h"

#include <cstdlib>
#include <filesystem>

CDesktopRecorder::CDesktopRecorder(bool opens)
    : m_previous(SetDesktopOpenHandler([this, opens](const std::string& address) {
        std::lock_guard lock(m_mutex);
        m_opened.push_back(address);
        return opens;
      })) {}

CDesktopRecorder::~CDesktopRecorder() { SetDesktopOpenHandler(std::move(m_previous)); }

std::vector<std::string> CDesktopRecorder::Opened() const {
  std::lock_guard lock(m_mutex);
  return m_opened;
}

void InstallHelpPages(const std::string& softwareFolder) {
  const char* source = std::getenv("ORVANTA_SOURCE_DIR");
  // The help source comes from ORVANTA_SOURCE_DIR, or from the current directory when that is
  // unset.
  const std::filesystem::path from = std::filesystem::path(source != nullptr ? source : ".") / "resources/software/help";
  const std::filesystem::path to = std::filesystem::path(softwareFolder) / "help";
  std::filesystem::create_directories(to);
  // Overwriting lets the same folder be filled more than once.
  std::filesystem::copy(from, to, std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
}
