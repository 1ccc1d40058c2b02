/*
 * Builds a throwaway home. The constructor points HOME and four XDG variables at subfolders of one
 * temporary directory and creates them. The store writers put registry.conf under the chosen
 * config folder's orvanta directory.
 */
#include "tests/support/isolated_home.h"

#include <filesystem>

namespace {

void WriteStore(const std::string& configDir, const std::string& text) {
  // The config folders end in "/", so plain concatenation forms the paths.
  std::filesystem::create_directories(configDir + "orvanta");
  WriteFileBytes(configDir + "orvanta/registry.conf", text);
}

}  // namespace

// Members initialise in declaration order, and m_dir comes first, so m_dir.File is usable here.
CIsolatedHome::CIsolatedHome()
    : m_home("HOME", m_dir.File("home")),
      m_config("XDG_CONFIG_HOME", m_dir.File("config")),
      m_configDirs("XDG_CONFIG_DIRS", m_dir.File("xdg")),
      m_runtime("XDG_RUNTIME_DIR", m_dir.File("run")),
      m_state("XDG_STATE_HOME", m_dir.File("state")) {
  for (const std::string& folder : {Home(), UserConfig(), MachineConfig(), Runtime(), State()})
    std::filesystem::create_directories(folder);
}

void CIsolatedHome::WriteUserStore(const std::string& text) const { WriteStore(UserConfig(), text); }
void CIsolatedHome::WriteMachineStore(const std::string& text) const {
  WriteStore(MachineConfig(), text);
}
