#pragma once
// The host's command line: "PAGE", "--register LIB" or "--unregister LIB".
#include <string>
#include <vector>

struct HostArguments {
  enum class Mode { kUsage, kPage, kRegister, kUnregister } mode = Mode::kUsage;
  std::string path;  // the page or the library
};

// Arguments without the program name; anything else is kUsage.
HostArguments ParseHostArguments(const std::vector<std::string>& args);

inline constexpr const char* kHostUsageText =
    "사용법: droviplayer-host 페이지.html\n"
    "        droviplayer-host --register 라이브러리.so\n"
    "        droviplayer-host --unregister 라이브러리.so\n";
