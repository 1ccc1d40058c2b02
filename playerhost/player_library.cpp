#include "playerhost/player_library.h"

#include <dlfcn.h>

#include <cstdio>

std::unique_ptr<CPlayerLibrary> CPlayerLibrary::Open(const std::string& path, std::string* error) {
  ::dlerror();
  // The library's code stays mapped after the close: Qt may still hold
  // objects whose code lives there (events a control posted to the
  // application before it was destroyed, its registered resources) and
  // deletes them when the application ends.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle == nullptr) {
    if (error != nullptr) {
      const char* reason = ::dlerror();
      *error = reason != nullptr ? reason : path;
    }
    return nullptr;
  }
  return std::unique_ptr<CPlayerLibrary>(new CPlayerLibrary(handle, path));
}

CPlayerLibrary::~CPlayerLibrary() {
  const auto canUnload = Function<DllCanUnloadNowFn>("DllCanUnloadNow");
  if (canUnload != nullptr && canUnload() != kS_OK) return;
  ::dlclose(m_handle);
}

void* CPlayerLibrary::Symbol(const char* name) const { return ::dlsym(m_handle, name); }

std::string HResultHex(HResult code) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(code));
  return text;
}

std::string HResultName(HResult code) {
  static constexpr std::pair<HResult, const char*> kNames[] = {
      {kS_OK, "S_OK"},
      {kS_FALSE, "S_FALSE"},
      {kDISP_E_MEMBERNOTFOUND, "DISP_E_MEMBERNOTFOUND"},
      {kDISP_E_TYPEMISMATCH, "DISP_E_TYPEMISMATCH"},
      {kDISP_E_UNKNOWNNAME, "DISP_E_UNKNOWNNAME"},
      {kDISP_E_BADPARAMCOUNT, "DISP_E_BADPARAMCOUNT"},
      {kSELFREG_E_TYPELIB, "SELFREG_E_TYPELIB"},
      {kSELFREG_E_CLASS, "SELFREG_E_CLASS"},
      {kCLASS_E_CLASSNOTAVAILABLE, "CLASS_E_CLASSNOTAVAILABLE"},
      {kE_POINTER, "E_POINTER"},
  };
  for (const auto& [known, name] : kNames)
    if (known == code) return name;
  return HResultHex(code);
}
