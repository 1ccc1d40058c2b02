#pragma once
// A control library opened with dlopen, closed with the object. Before
// closing it asks the library's DllCanUnloadNow; a library that still has
// live objects stays loaded, so no object outlives its code.
#include <memory>
#include <string>

#include "droviplayer/player_interfaces.h"

class CPlayerLibrary {
 public:
  // The opened library, or null with the loader's reason in *error.
  static std::unique_ptr<CPlayerLibrary> Open(const std::string& path, std::string* error);
  ~CPlayerLibrary();
  CPlayerLibrary(const CPlayerLibrary&) = delete;
  CPlayerLibrary& operator=(const CPlayerLibrary&) = delete;

  const std::string& Path() const { return m_path; }
  // An exported function, or null.
  void* Symbol(const char* name) const;

  template <typename Fn>
  Fn Function(const char* name) const {
    return reinterpret_cast<Fn>(Symbol(name));
  }

 private:
  CPlayerLibrary(void* handle, std::string path) : m_handle(handle), m_path(std::move(path)) {}

  void* m_handle;
  std::string m_path;
};

// The text of a result code: the known names ("S_OK", "DISP_E_UNKNOWNNAME",
// ...) or "0x" and eight upper-case hex digits.
std::string HResultName(HResult code);

// "0x" and the code's eight hex digits.
std::string HResultHex(HResult code);
