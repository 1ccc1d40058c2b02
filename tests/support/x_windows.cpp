/*
 * Asks xdotool for visible windows whose title matches, keeps only the first id, and trims its
 * line ending.
 */
#include "tests/support/x_windows.h"

#include "tests/support/process.h"

std::string FindVisibleWindow(const std::string& titlePattern) {
  std::string id =
      RunCommand("xdotool search --onlyvisible --name " + ShellQuote(titlePattern) + " 2>/dev/null | head -n 1").output;
  while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
  return id;
}
