// The built droviplayer-host program: registration from its command line, a
// page with the registered control answering script lines on standard input,
// and the window staying open at the end of that input.
#include <gtest/gtest.h>

#include <string>

#include "platform/class_store.h"
#include "platform/product.h"
#include "tests/playerhost/host_process.h"
#include "tests/support/isolated_home.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string kHost = ORVANTA_PLAYER_HOST_PROGRAM;

TEST(HostProgram, RegistersAndUnregistersFromTheCommandLine) {
  CIsolatedHome home;
  const CommandResult registered =
      RunCommand(ShellQuote(kHost) + " --register " + ShellQuote(ORVANTA_DROVIPLAYER_LIBRARY));
  EXPECT_EQ(registered.exitCode, 0);
  EXPECT_EQ(registered.output, "0x00000000\n");
  EXPECT_TRUE(class_store::LibraryForClassId(kPlayerClassId));
  const CommandResult unregistered =
      RunCommand(ShellQuote(kHost) + " --unregister " + ShellQuote(ORVANTA_DROVIPLAYER_LIBRARY));
  EXPECT_EQ(unregistered.exitCode, 0);
  EXPECT_FALSE(class_store::LibraryForClassId(kPlayerClassId));
}

TEST(HostProgram, WrongArgumentsShowTheUsage) {
  const CommandResult usage = RunCommand(ShellQuote(kHost) + " 2>&1");
  EXPECT_EQ(usage.exitCode, 2);
  EXPECT_NE(usage.output.find("사용법"), std::string::npos);
  CTempDir dir;
  const CommandResult missing = RunCommand(ShellQuote(kHost) + " " + dir.File("none.html") + " 2>&1");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.output.find("페이지를 읽을 수 없습니다"), std::string::npos);
}

TEST(HostProgram, StandardInputCallsTheControlAndItsEndKeepsTheWindow) {
  CIsolatedHome home;
  ASSERT_EQ(RunCommand(ShellQuote(kHost) + " --register " +
                       ShellQuote(ORVANTA_DROVIPLAYER_LIBRARY))
                .exitCode,
            0);
  const std::string page = home.Root() + "page.html";
  WriteFileBytes(page, std::string("<TITLE>t</TITLE><OBJECT CLASSID=\"CLSID:") + kPlayerClassId +
                           "\" width=\"640\" height=\"412\"><PARAM NAME=\"Width\" value=\"640\">"
                           "<PARAM NAME=\"Height\" value=\"400\"></OBJECT>");
  CHostProcess host(kHost, {page});
  ASSERT_TRUE(host.Started());
  host.WriteLine("GetCurrentPos");
  host.WriteLine("Rewind");
  ASSERT_TRUE(host.WaitForLine("GetCurrentPos = 0"));
  ASSERT_TRUE(host.WaitForLine("DISP_E_UNKNOWNNAME"));
  host.CloseInput();
  // Still running after the end of its input: only the signal ends it.
  const int status = host.Stop();
  EXPECT_TRUE(WIFSIGNALED(status)) << status;
}

}  // namespace
