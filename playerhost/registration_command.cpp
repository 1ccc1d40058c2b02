/*
 * Resolves the library name to an absolute, normalized path, opens it, looks up
 * DllUnregisterServer or DllRegisterServer and calls it. The returned code goes to out in hex and
 * decides the exit status. A library that will not open, or lacks the export, gives status 1 with
 * the reason on err.
 */
#include "playerhost/registration_command.h"

#include <filesystem>
#include <system_error>

#include "playerhost/player_library.h"

int RunRegistrationCommand(const std::string& library, bool unregister, std::ostream& out,
                           std::ostream& err) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(library, error);
  // If absolute() reports an error, the name is passed on exactly as given.
  const std::string path = error ? library : absolute.lexically_normal().string();
  std::string reason;
  const std::unique_ptr<CPlayerLibrary> opened = CPlayerLibrary::Open(path, &reason);
  if (!opened) {
    err << "라이브러리를 열 수 없습니다: " << reason << std::endl;
    return 1;
  }
  const char* exportName = unregister ? "DllUnregisterServer" : "DllRegisterServer";
  const auto call = opened->Function<DllRegisterServerFn>(exportName);
  if (call == nullptr) {
    err << "라이브러리에 " << exportName << " 함수가 없습니다: " << path << std::endl;
    return 1;
  }
  const HResult code = call();
  out << HResultHex(code) << std::endl;
  return code == kS_OK ? 0 : 1;
}
