#include "platform/help_pages.h"

#include <filesystem>
#include <system_error>

#include "platform/desktop.h"
#include "platform/message_box.h"

namespace {
std::string PagePath(const std::string& softwareFolder, std::string_view page) {
  std::string path = softwareFolder;
  // Adds a '/' only when needed: "/opt/s" and "/opt/s/" with "help/drovi.html" both give
  // "/opt/s/help/drovi.html".
  if (!path.empty() && path.back() != '/') path += '/';
  path += page;
  return path;
}
}  // namespace

std::string HelpAddress(const std::string& softwareFolder, std::string_view page, std::string_view section) {
  std::string address = "file://" + PagePath(softwareFolder, page);
  if (!section.empty()) {
    address += '#';
    address += section;
  }
  return address;
}

bool OpenHelpPage(const std::string& softwareFolder, std::string_view page, std::string_view section) {
  const std::string path = PagePath(softwareFolder, page);
  std::error_code error;
  // An empty folder is refused even when the page exists relative to the working directory.
  if (softwareFolder.empty() || !std::filesystem::is_regular_file(std::filesystem::path(path), error)) {
    ShowMessageBox(std::string(kHelpMissingText) + "\n" + path, kMessageTitle, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (!OpenOnDesktop(HelpAddress(softwareFolder, page, section))) {
    ShowMessageBox(kHelpNoBrowserText, kMessageTitle, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}
