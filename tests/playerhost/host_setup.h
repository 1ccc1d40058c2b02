#pragma once
// The steps that put the built droviplayer-host to work in a test: drovi
// installed in the isolated home, the built player library registered, and
// the host's answers read back from its standard output.
#include <chrono>
#include <filesystem>
#include <string>

#include "platform/product.h"
#include "tests/playerhost/host_process.h"
#include "tests/support/isolated_home.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_for.h"

// Drovi as the installer leaves it: the software folder in the store, drovi
// in it, so the control plays instead of offering the setup program.
inline void InstallDrovi(const CIsolatedHome& home) {
  const std::string software = home.Root() + "software/";
  std::filesystem::create_directories(software);
  WriteFileBytes(software + kDroviProgramName, "");
  home.WriteUserStore("[Software\\drovi]\ndata=" + home.Home() + "\nsoftware=" + software + "\n");
}

// Registers the built player library with the built host; the host's exit code.
inline int RegisterPlayerLibrary() {
  return RunCommand(ShellQuote(ORVANTA_PLAYER_HOST_PROGRAM) + " --register " +
                    ShellQuote(ORVANTA_DROVIPLAYER_LIBRARY))
      .exitCode;
}

// Asks the host for GetCurrentPos and waits for the new answer (-1: none).
inline long AskCurrentPos(CHostProcess& host) {
  const std::string prefix = "GetCurrentPos = ";
  auto answers = [&] {
    size_t count = 0;
    for (const std::string& line : host.Lines()) count += line.rfind(prefix, 0) == 0;
    return count;
  };
  const size_t before = answers();
  host.WriteLine("GetCurrentPos");
  if (!WaitFor([&] { return answers() > before; }, std::chrono::seconds(10), "GetCurrentPos"))
    return -1;
  long last = -1;
  for (const std::string& line : host.Lines())
    if (line.rfind(prefix, 0) == 0) last = std::stol(line.substr(prefix.size()));
  return last;
}

// What the host printed, one line each, for failure messages.
inline std::string Printed(CHostProcess& host) {
  std::string text;
  for (const std::string& line : host.Lines()) text += line + "\n";
  return text;
}
