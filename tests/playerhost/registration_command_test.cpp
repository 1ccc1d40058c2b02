// "--register LIB" and "--unregister LIB" with the real player library in an
// isolated home: the printed code, the exit status and the class store.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "platform/class_store.h"
#include "platform/product.h"
#include "playerhost/host_arguments.h"
#include "playerhost/registration_command.h"
#include "tests/support/isolated_home.h"
#include "tests/support/scoped_env.h"

namespace {

struct RunResult {
  int status;
  std::string out;
  std::string err;
};

// Runs the registration command in-process with string streams, so the printed code, stderr and
// status can be compared exactly.
RunResult RunCommandLine(const std::string& library, bool unregister) {
  std::ostringstream out, err;
  const int status = RunRegistrationCommand(library, unregister, out, err);
  return {status, out.str(), err.str()};
}

TEST(HostRegistration, RegisterThenUnregister) {
  CIsolatedHome home;
  const RunResult registered = RunCommandLine(ORVANTA_DROVIPLAYER_LIBRARY, false);
  EXPECT_EQ(registered.status, 0) << registered.err;
  // Success prints a zero code. The canonical comparison allows the recorded path to differ in
  // spelling from the build path while still naming the same file.
  EXPECT_EQ(registered.out, "0x00000000\n");
  const std::optional<std::string> library = class_store::LibraryForClassId(kPlayerClassId);
  ASSERT_TRUE(library);
  EXPECT_EQ(std::filesystem::canonical(*library),
            std::filesystem::canonical(ORVANTA_DROVIPLAYER_LIBRARY));

  const RunResult unregistered = RunCommandLine(ORVANTA_DROVIPLAYER_LIBRARY, true);
  EXPECT_EQ(unregistered.status, 0);
  EXPECT_EQ(unregistered.out, "0x00000000\n");
  EXPECT_FALSE(class_store::LibraryForClassId(kPlayerClassId));

  // Nothing left to unregister: the library's code, and a failing status.
  const RunResult again = RunCommandLine(ORVANTA_DROVIPLAYER_LIBRARY, true);
  // A second unregister prints the library's nonzero code exactly as returned, and the status
  // becomes 1.
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.out, "0x80040200\n");
}

TEST(HostRegistration, RelativePathIsRecordedAbsolute) {
  CIsolatedHome home;
  const std::filesystem::path library = std::filesystem::canonical(ORVANTA_DROVIPLAYER_LIBRARY);
  const std::filesystem::path before = std::filesystem::current_path();
  // The working directory moves to the library's folder and only the bare file name is passed. The
  // directory is put back before the ASSERT below, so an early return cannot leave it changed for
  // later tests.
  std::filesystem::current_path(library.parent_path());
  const RunResult registered = RunCommandLine(library.filename().string(), false);
  std::filesystem::current_path(before);
  EXPECT_EQ(registered.status, 0) << registered.err;
  const std::optional<std::string> recorded = class_store::LibraryForClassId(kPlayerClassId);
  ASSERT_TRUE(recorded);
  EXPECT_TRUE(std::filesystem::path(*recorded).is_absolute()) << *recorded;
  EXPECT_EQ(std::filesystem::canonical(*recorded), library);
}

TEST(HostRegistration, StoreRefusingTheClassesGivesItsCode) {
  CIsolatedHome home;
  // The scoped variable exists only for this test. It makes the library's class step fail, and its
  // code is printed with status 1.
  CScopedEnv fault("DROVIPLAYER_REGISTRATION_FAULT", "class");
  const RunResult registered = RunCommandLine(ORVANTA_DROVIPLAYER_LIBRARY, false);
  EXPECT_EQ(registered.status, 1);
  EXPECT_EQ(registered.out, "0x80040201\n");
}

TEST(HostRegistration, MissingLibraryOrExportIsAnErrorWithoutACode) {
  CIsolatedHome home;
  // A file that cannot be opened prints no code, only a message on stderr.
  const RunResult missing = RunCommandLine(home.Root() + "nothing.so", false);
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("라이브러리를 열 수 없습니다"), std::string::npos);
  // A library without the exports.
  const RunResult noExport = RunCommandLine("libc.so.6", false);
  EXPECT_EQ(noExport.status, 1);
  EXPECT_EQ(noExport.out, "");
}

TEST(HostArgumentsParse, ModesAndUsage) {
  using Mode = HostArguments::Mode;
  struct Case {
    std::vector<std::string> args;
    Mode mode;
    std::string path;
  };
  // Only one mode word followed by a nonempty path, or a single page path, is accepted. An empty
  // library path, a missing path, "--help" or two pages all give usage with an empty path.
  const Case cases[] = {
      {{"page.html"}, Mode::kPage, "page.html"},
      {{"--register", "lib.so"}, Mode::kRegister, "lib.so"},
      {{"--unregister", "lib.so"}, Mode::kUnregister, "lib.so"},
      {{}, Mode::kUsage, ""},
      {{"--register"}, Mode::kUsage, ""},
      {{"--register", ""}, Mode::kUsage, ""},
      {{"--help"}, Mode::kUsage, ""},
      {{"a.html", "b.html"}, Mode::kUsage, ""},
  };
  for (const Case& c : cases) {
    const HostArguments parsed = ParseHostArguments(c.args);
    EXPECT_EQ(parsed.mode, c.mode);
    EXPECT_EQ(parsed.path, c.path);
  }
}

}  // namespace
