#pragma once
// "--register LIB" and "--unregister LIB": open the library, call its
// DllRegisterServer or DllUnregisterServer and print the result code in hex.
#include <ostream>
#include <string>

// The program's exit status: 0 when the export answered S_OK, 1 otherwise
// (also when the library or the export is missing; the reason goes to err).
// The library is opened by its absolute path, so the path it records for
// itself holds from any folder.
int RunRegistrationCommand(const std::string& library, bool unregister, std::ostream& out,
                           std::ostream& err);
