// The host's site: script addresses are printed, web and file addresses open
// on the desktop, anything else is left alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop.h"
#include "playerhost/host_site.h"
#include "tests/support/desktop_recorder.h"

namespace {

TEST(HostSiteNavigation, PrintsScriptsAndOpensAddresses) {
  struct Case {
    const char* address;
    std::vector<std::string> printed;
    std::vector<std::string> opened;
  };
  // The javascript: prefix matches in any case, and blanks around the script are trimmed. An
  // address without a scheme is printed as script, with percent escapes and '+' passed through
  // undecoded. http, https and file addresses open unchanged. mailto, an empty script and blank
  // addresses do nothing.
  const Case cases[] = {
      {"javascript:f(10)", {"script: f(10)"}, {}},
      {"JavaScript: f(10) ", {"script: f(10)"}, {}},
      {"f(10)", {"script: f(10)"}, {}},
      {"%ea%b0%80(3)", {"script: %ea%b0%80(3)"}, {}},
      {"show+it(20)", {"script: show+it(20)"}, {}},
      {"http://www.orvanta.co.kr/", {}, {"http://www.orvanta.co.kr/"}},
      {"HTTPS://host/DroviSetup.exe", {}, {"HTTPS://host/DroviSetup.exe"}},
      {"file:///tmp/a.html", {}, {"file:///tmp/a.html"}},
      {"mailto:a@b", {}, {}},
      {"javascript:", {}, {}},
      {"", {}, {}},
      {"   ", {}, {}},
  };
  for (const Case& c : cases) {
    // A new recorder for each case, so Opened lists only what that case's Navigate opened.
    CDesktopRecorder desktop;
    std::vector<std::string> printed;
    CHostSite site([&](const std::string& line) { printed.push_back(line); });
    site.Navigate(c.address);
    EXPECT_EQ(printed, c.printed) << c.address;
    EXPECT_EQ(desktop.Opened(), c.opened) << c.address;
  }
}

TEST(HostSiteNavigation, OpenOnDesktopPassesTheAddress) {
  CDesktopRecorder desktop;
  // The print callback fails the test if OpenOnDesktop prints anything.
  CHostSite site([](const std::string&) { FAIL() << "nothing to print"; });
  site.OpenOnDesktop("http://host/DroviSetup.exe");
  EXPECT_EQ(desktop.Opened(), std::vector<std::string>{"http://host/DroviSetup.exe"});
}

}  // namespace
