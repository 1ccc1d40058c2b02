/*
 * Implements both sides of a screenshot run. The parent starts Xvfb and reruns its own executable,
 * found through /proc/self/exe. It passes a gtest filter naming only the current test and sets a
 * variable that marks the child. It then judges the child by its exit code and gtest's pass line.
 * The child grabs the screen with ffmpeg into a folder beside the executable, and the parent loads
 * the same ScreenshotPath afterwards, so both sides must use the same name.
 */
#include "tests/support/screenshot_run.h"

#include <QImage>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "tests/support/process.h"
#include "tests/support/xvfb_server.h"

namespace {

constexpr const char* kChildVariable = "ORVANTA_SCREENSHOT_CHILD";

// On failure the path is empty, and ScreenshotPath then falls back to a relative "screenshots"
// folder.
std::filesystem::path ThisProgram() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error);
}

bool Installed(const char* program) {
  // "command -v" exits 0 only when the shell finds the program; all output is discarded.
  return RunCommand("command -v " + std::string(program) + " >/dev/null 2>&1").exitCode == 0;
}

}  // namespace

bool RunningForScreenshot() {
  const char* value = std::getenv(kChildVariable);
  // Only the exact value "1" marks the child; an unset variable or any other value means the
  // parent.
  return value != nullptr && std::string(value) == "1";
}

bool ScreenshotRunPossible() { return CXvfbServer::Installed() && Installed("ffmpeg"); }

bool RunThisTestUnderXvfb(int width, int height) {
  // current_test_info is null outside a running test, and the filter built below needs the suite
  // and test names.
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (test == nullptr) {
    ADD_FAILURE() << "the screenshot run is started from within a test";
    return false;
  }
  // The server lives until this function returns, so the child has to finish within the call.
  CXvfbServer server(width, height);
  if (!server.Running()) {
    ADD_FAILURE() << "Xvfb did not start";
    return false;
  }
  const std::string filter = std::string(test->test_suite_name()) + "." + test->name();
  const std::string command = "env DISPLAY=" + server.Display() + " QT_QPA_PLATFORM=xcb " + kChildVariable +
                              "=1 " + ShellQuote(ThisProgram().string()) + " " +
                              ShellQuote("--gtest_filter=" + filter) + " </dev/null";
  const CommandResult result = RunCommand(command, /*withStderr=*/true);
  // Exit code 0 is not taken alone: the output must also hold gtest's summary of one passed test,
  // so a filter that selected nothing does not count as a pass.
  const bool ran = result.output.find("[  PASSED  ] 1 test") != std::string::npos;
  if (result.exitCode != 0 || !ran) {
    ADD_FAILURE() << "the screenshot run of " << filter << " failed (exit " << result.exitCode << "):\n"
                  << result.output;
    return false;
  }
  return true;
}

std::string ScreenshotPath(const std::string& name) {
  const std::filesystem::path folder = ThisProgram().parent_path() / "screenshots";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return (folder / name).string();
}

std::string GrabScreen(const std::string& name, const std::string& display) {
  std::string source = display;
  if (source.empty()) {
    const char* current = std::getenv("DISPLAY");
    if (current == nullptr) return {};
    source = current;
  }
  const std::string path = ScreenshotPath(name);
  std::error_code error;
  // The old picture is removed first, so the exists check below cannot be met by a file from an
  // earlier run.
  std::filesystem::remove(path, error);
  // -nostdin keeps ffmpeg from reading the test's input, -y overwrites, and -frames:v 1 takes a
  // single frame of the display.
  const CommandResult result =
      RunCommand("ffmpeg -nostdin -hide_banner -loglevel error -y -f x11grab -draw_mouse 0 -i " + ShellQuote(source) +
                     " -frames:v 1 " + ShellQuote(path),
                 /*withStderr=*/true);
  if (result.exitCode != 0 || !std::filesystem::exists(path)) return {};
  return path;
}

bool CheckedScreenshotRun(const std::string& name, const ScreenshotCheck& check) {
  // In the child this returns false, so the test body goes on to show its windows and grab the
  // screen.
  if (RunningForScreenshot()) return false;
  if (!ScreenshotRunPossible()) {
    // GTEST_SKIP returns from the function it appears in, so it sits in a lambda called at once;
    // the skip still applies to the running test.
    [] { GTEST_SKIP() << "needs Xvfb and ffmpeg"; }();  // marks the running test skipped
    return true;
  }
  // RunThisTestUnderXvfb has already recorded the failure, so returning true only makes the caller
  // return.
  if (!RunThisTestUnderXvfb()) return true;
  const QImage screen(QString::fromStdString(ScreenshotPath(name)));
  if (screen.isNull()) {
    ADD_FAILURE() << "the screenshot run kept no picture " << name;
    return true;
  }
  std::string why;
  EXPECT_TRUE(check(screen, &why)) << why;
  return true;
}
