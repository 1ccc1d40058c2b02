#pragma once
// A home of the test's own: HOME, the settings-store scopes, the private
// temporary folder and the state folder all point into one CTempDir, so a test sees no real
// settings and leaves nothing behind.
#include <string>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

class CIsolatedHome {
 public:
  CIsolatedHome();

  const std::string& Root() const { return m_dir.Path(); }
  std::string Home() const { return m_dir.File("home/"); }
  std::string UserConfig() const { return m_dir.File("config/"); }
  std::string MachineConfig() const { return m_dir.File("xdg/"); }
  std::string Runtime() const { return m_dir.File("run/"); }
  std::string State() const { return m_dir.File("state/"); }

  // Writes the settings-store file of the user or the machine scope.
  void WriteUserStore(const std::string& text) const;
  void WriteMachineStore(const std::string& text) const;

 private:
  CTempDir m_dir;
  CScopedEnv m_home;
  CScopedEnv m_config;
  CScopedEnv m_configDirs;
  CScopedEnv m_runtime;
  CScopedEnv m_state;
};
