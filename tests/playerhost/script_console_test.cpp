// Script lines from an input descriptor, read on the reader's thread and run
// on the UI thread against the real control: answers in order, the end of
// the input leaves the window alone, and lines for a window that is gone are
// dropped.
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QApplication>
#include <sstream>
#include <string>
#include <vector>

#include "platform/product.h"
#include "playerhost/player_host_window.h"
#include "playerhost/registration_command.h"
#include "playerhost/script_console.h"
#include "tests/support/isolated_home.h"
#include "tests/support/wait_for.h"

namespace {

class ScriptConsoleThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ostringstream out, err;
    ASSERT_EQ(RunRegistrationCommand(ORVANTA_DROVIPLAYER_LIBRARY, false, out, err), 0);
    ASSERT_EQ(::pipe(m_pipe), 0);
    const std::string page = std::string("<OBJECT CLASSID=\"CLSID:") + kPlayerClassId +
                             "\" width=64 height=60><PARAM NAME=Width value=64>"
                             "<PARAM NAME=Height value=48></OBJECT>";
    window = std::make_unique<CPlayerHostWindow>(
        ParseHostPage(page), [this](const std::string& line) { printed.push_back(line); });
    ASSERT_NE(window->Control(0), nullptr);
    window->show();
  }
  void TearDown() override {
    CloseWriter();
    ::close(m_pipe[0]);
  }

  void Write(const std::string& text) {
    ASSERT_EQ(::write(m_pipe[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  void CloseWriter() {
    if (m_pipe[1] >= 0) ::close(m_pipe[1]);
    m_pipe[1] = -1;
  }
  int Reader() const { return m_pipe[0]; }

  bool WaitForPrinted(size_t count) {
    return WaitFor([&] {
      QApplication::processEvents();
      return printed.size() >= count;
    });
  }

  CIsolatedHome home;
  std::unique_ptr<CPlayerHostWindow> window;
  std::vector<std::string> printed;  // touched on the UI thread only

 private:
  int m_pipe[2] = {-1, -1};
};

TEST_F(ScriptConsoleThreads, LinesRunInOrderOnTheFirstControl) {
  CScriptConsole console(Reader(), window.get());
  Write("GetCurrentPos\nRewind\nSetPos x\n");
  ASSERT_TRUE(WaitForPrinted(3));
  EXPECT_EQ(printed, (std::vector<std::string>{"GetCurrentPos = 0", "DISP_E_UNKNOWNNAME",
                                               "DISP_E_TYPEMISMATCH"}));
}

TEST_F(ScriptConsoleThreads, EndOfInputKeepsTheWindow) {
  CScriptConsole console(Reader(), window.get());
  Write("GetTotalTime");  // the last line needs no line break
  CloseWriter();
  ASSERT_TRUE(WaitForPrinted(1));
  EXPECT_EQ(printed, std::vector<std::string>{"GetTotalTime = 0"});
  QApplication::processEvents();
  EXPECT_TRUE(window->isVisible());
  EXPECT_NE(window->Control(0), nullptr);
}

TEST_F(ScriptConsoleThreads, LinesForAClosedWindowAreDropped) {
  auto console = std::make_unique<CScriptConsole>(Reader(), window.get());
  Write("GetCurrentPos\n");
  ASSERT_TRUE(WaitForPrinted(1));
  window.reset();
  Write("GetCurrentPos\nPlay\n");
  // Once the reader has taken the bytes and is joined, both lines are posted.
  ASSERT_TRUE(WaitFor([&] {
    int unread = 0;
    return ::ioctl(Reader(), FIONREAD, &unread) == 0 && unread == 0;
  }));
  console.reset();
  QApplication::processEvents();
  QApplication::sendPostedEvents();
  EXPECT_EQ(printed, std::vector<std::string>{"GetCurrentPos = 0"});
}

}  // namespace
