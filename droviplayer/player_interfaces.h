#pragma once
// The boundary between the player library and the program that hosts it.
// Header only: the host includes it and links no player code; both sides are
// built against the same Qt. Result codes keep their COM values, so a page's
// script stand-in prints the same names a browser would.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class QWidget;

using HResult = int32_t;

inline constexpr HResult kS_OK = 0;
inline constexpr HResult kS_FALSE = 1;
inline constexpr HResult kDISP_E_MEMBERNOTFOUND = static_cast<HResult>(0x80020003u);
inline constexpr HResult kDISP_E_TYPEMISMATCH = static_cast<HResult>(0x80020005u);
inline constexpr HResult kDISP_E_UNKNOWNNAME = static_cast<HResult>(0x80020006u);
inline constexpr HResult kDISP_E_BADPARAMCOUNT = static_cast<HResult>(0x8002000Eu);
inline constexpr HResult kSELFREG_E_TYPELIB = static_cast<HResult>(0x80040200u);
inline constexpr HResult kSELFREG_E_CLASS = static_cast<HResult>(0x80040201u);
inline constexpr HResult kCLASS_E_CLASSNOTAVAILABLE = static_cast<HResult>(0x80040111u);
inline constexpr HResult kE_POINTER = static_cast<HResult>(0x80004003u);

// A dispatch argument or result: empty, a long or a string.
using DispVariant = std::variant<std::monostate, long, std::string>;

// A script's view of a control: names to DISPIDs, then calls by DISPID.
class IDispatchTarget {
 public:
  virtual ~IDispatchTarget() = default;
  // Names compare without regard to ASCII case; an unknown name gives
  // kDISP_E_UNKNOWNNAME.
  virtual HResult GetIDsOfNames(std::string_view name, long* dispid) const = 0;
  // kDISP_E_MEMBERNOTFOUND, kDISP_E_BADPARAMCOUNT or kDISP_E_TYPEMISMATCH
  // when the call does not fit; *result is empty for methods without one.
  virtual HResult Invoke(long dispid, const std::vector<DispVariant>& args,
                         DispVariant* result) = 0;
};

// The PARAM values of the page's OBJECT tag, by name (any case).
class IPropertyBag {
 public:
  virtual ~IPropertyBag() = default;
  virtual std::optional<std::string> Read(std::string_view name) const = 0;
};

// What the hosting page offers a control.
class IControlSite {
 public:
  virtual ~IControlSite() = default;
  // A script address such as "f(10)" or "javascript:f(10)", or a web address.
  virtual void Navigate(const std::string& address) = 0;
  // Opens an address with the desktop's program for it.
  virtual void OpenOnDesktop(const std::string& address) = 0;
};

// One control made by the factory. Destroy ends it (widget included); the
// host calls it before the library is closed.
class IPlayerControl {
 public:
  virtual QWidget* Widget() = 0;
  virtual IDispatchTarget* Dispatch() = 0;
  virtual void Destroy() = 0;

 protected:
  ~IPlayerControl() = default;
};

// The class object DllGetClassObject hands out; it lives as long as the
// library is loaded. The property page's class object makes the page as an
// IPlayerControl whose Dispatch() is null.
class IClassFactory {
 public:
  virtual IPlayerControl* CreateInstance(QWidget* parent, const IPropertyBag& bag,
                                         IControlSite* site) = 0;

 protected:
  ~IClassFactory() = default;
};

// The library's exports, as the host finds them with dlsym. The class id is
// written without braces, as in kPlayerClassId.
extern "C" {
using DllRegisterServerFn = HResult (*)();
using DllUnregisterServerFn = HResult (*)();
using DllGetClassObjectFn = HResult (*)(const char* classId, IClassFactory** factory);
using DllCanUnloadNowFn = HResult (*)();
}
