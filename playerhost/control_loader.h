#pragma once
// Makes the control of an OBJECT tag the way a browser does: the class id is
// looked up in the class store, its library opened (once per library),
// DllGetClassObject asked for the class object, and the control created
// with the tag's property bag and the host's site.
#include <map>
#include <memory>
#include <string>

#include "droviplayer/player_interfaces.h"
#include "playerhost/player_library.h"

enum class ControlLoadStatus {
  kCreated,
  kNotRegistered,    // no library for the class id in the class store
  kLibraryMissing,   // the library cannot be opened or lacks DllGetClassObject
  kNoClassObject,    // the library does not serve the class
  kCreateFailed,     // the class object made nothing
};

struct LoadedControl {
  ControlLoadStatus status = ControlLoadStatus::kNotRegistered;
  IPlayerControl* control = nullptr;  // set when created; end it with Destroy()
  std::shared_ptr<CPlayerLibrary> library;  // keeps the code of the control loaded
  std::string detail;                       // the loader's reason, for the log
};

class CControlLoader {
 public:
  LoadedControl Load(const std::string& classId, QWidget* parent, const IPropertyBag& bag,
                     IControlSite* site);

 private:
  std::shared_ptr<CPlayerLibrary> OpenLibrary(const std::string& path, std::string* error);

  // Libraries opened so far, by path; weak so the last control closes them.
  std::map<std::string, std::weak_ptr<CPlayerLibrary>> m_libraries;
};

// The Korean text the host shows in place of an object it could not make.
const char* ControlLoadText(ControlLoadStatus status);
