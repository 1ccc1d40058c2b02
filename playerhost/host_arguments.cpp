/*
 * Two arguments (a register flag and a non-empty path) choose register or unregister. One
 * non-empty argument not starting with "--" is a page. Anything else stays kUsage.
 */
#include "playerhost/host_arguments.h"

HostArguments ParseHostArguments(const std::vector<std::string>& args) {
  HostArguments parsed;
  if (args.size() == 2 && (args[0] == "--register" || args[0] == "--unregister") &&
      !args[1].empty()) {
    parsed.mode = args[0] == "--register" ? HostArguments::Mode::kRegister
                                          : HostArguments::Mode::kUnregister;
    parsed.path = args[1];
  } else if (args.size() == 1 && !args[0].empty() && args[0].rfind("--", 0) != 0) {
    parsed.mode = HostArguments::Mode::kPage;
    parsed.path = args[0];
  }
  return parsed;
}
