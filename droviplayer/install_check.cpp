/*
 * Checks for the Drovi program by opening its recorded path for reading, and builds the product's
 * addresses from the update host.
 */
#include "droviplayer/install_check.h"

#include <cstdio>
#include <optional>

#include "platform/product.h"
#include "platform/work_folders.h"

bool DroviInstalled() {
  const std::optional<std::string> program = work_folders::ProgramPath(kDroviProgramName);
  if (!program) return false;
  std::FILE* file = std::fopen(program->c_str(), "rb");
  // A file that exists but cannot be opened also counts as not installed.
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

std::string PlayerHomePage() { return work_folders::UpdateHost(); }

std::string DroviSetupAddress() { return work_folders::UpdateHost() + "DroviSetup.exe"; }
