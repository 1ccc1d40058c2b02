/*
 * Checks that the product counts as installed only when the user scope's settings store gives,
 * under Software\drovi, a non-empty software directory in which the drovi program exists. It also
 * checks that the player's home page and the setup program's address come from that store's
 * updatehost. Each case writes its store into a fresh isolated home, so nothing carries from one
 * case to the next.
 */
#include "droviplayer/install_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/isolated_home.h"
#include "tests/support/temp_dir.h"

namespace {

struct InstallCase {
  const char* name;
  std::string store;  // the user scope's settings store; "" writes none
  bool makeProgram;
  bool installed;
};

TEST(InstallCheck, DroviIsInstalledWhenItsProgramOpens) {
  // The "no program" case names the directory but creates no drovi file in it, so a value alone is
  // not enough.
  const std::vector<InstallCase> cases = {
      {"no key", "", true, false},
      {"no value", "[Software\\drovi]\ndata=/tmp\n", true, false},
      {"empty value", "[Software\\drovi]\nsoftware=\n", true, false},
      {"no program", "[Software\\drovi]\nsoftware=SOFTWARE\n", false, false},
      {"program present", "[Software\\drovi]\nsoftware=SOFTWARE\n", true, true},
      {"value too long", "[Software\\drovi]\nsoftware=SOFTWARE" + std::string(200, 'x') + "\n", true, false},
  };
  for (const InstallCase& c : cases) {
    // A fresh home for each case, so no store written by an earlier case remains.
    const CIsolatedHome home;
    const std::string software = home.Root() + "/software/";
    std::filesystem::create_directories(software);
    if (c.makeProgram) WriteFileBytes(software + "drovi", "#!/bin/sh\n");
    std::string store = c.store;
    // Replaces the first "SOFTWARE" in the store, 8 characters long, with this case's software
    // directory.
    if (const auto at = store.find("SOFTWARE"); at != std::string::npos) store.replace(at, 8, software);
    // The "no key" case writes no store at all.
    if (!store.empty()) home.WriteUserStore(store);
    EXPECT_EQ(DroviInstalled(), c.installed) << c.name;
  }
}

TEST(InstallCheck, HomePageAndSetupProgramLiveOnTheProductHost) {
  const CIsolatedHome home;
  home.WriteUserStore("[Software\\drovi]\nupdatehost=http://127.0.0.1:9/\n");
  // The updatehost here already ends in a slash, and the setup address adds DroviSetup.exe
  // directly after it, without doubling the slash.
  EXPECT_EQ(PlayerHomePage(), "http://127.0.0.1:9/");
  EXPECT_EQ(DroviSetupAddress(), "http://127.0.0.1:9/DroviSetup.exe");
}

}  // namespace
