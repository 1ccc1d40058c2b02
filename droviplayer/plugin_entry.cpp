// The entry points a host program finds in the player library: its version,
// self-registration into the class store, the class objects and the unload
// check.
#include <dlfcn.h>

#include <QWidget>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

#include "droviplayer/drovi_player_ctrl.h"
#include "droviplayer/drovi_player_prop_page.h"
#include "droviplayer/player_identity.h"
#include "droviplayer/player_interfaces.h"
#include "droviplayer/player_version.h"
#include "platform/class_store.h"

#define DROVIPLAYER_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using namespace player_identity;
using class_store::Sections;

// Controls and pages made by the factories and not yet destroyed.
std::atomic<int> g_liveObjects{0};

// Registration faults for tests, from DROVIPLAYER_REGISTRATION_FAULT:
// "typelib" makes every write of the type-library record fail, "category"
// every category record, "class" every write of the class records, as a store
// that refuses them would. Read by the registration only.
bool FaultInjected(std::string_view step) {
  const char* fault = std::getenv("DROVIPLAYER_REGISTRATION_FAULT");
  return fault != nullptr && step == fault;
}

// This library's own file, found from the address of one of its functions.
std::string OwnLibraryPath() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&OwnLibraryPath), &info) == 0 || info.dli_fname == nullptr)
    return std::string();
  return info.dli_fname;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// A section of the parsed store, looked up as Parse stores it.
std::map<std::string, std::string>& SectionOf(Sections& sections, const std::string& key) {
  return sections[Lower(key)];
}

void SetValue(Sections& sections, const std::string& key, const char* name, std::string value) {
  SectionOf(sections, key)[Lower(name)] = std::move(value);
}

std::string TypeLibSection() { return class_store::TypeLibKey(kTypeLibId, kTypeLibVersion); }

bool WriteTypeLibRecord(const std::string& library) {
  if (FaultInjected("typelib")) return false;
  return class_store::Update([&](Sections& sections) {
    const std::string key = TypeLibSection();
    sections.erase(Lower(key));
    SetValue(sections, key, class_store::kDefaultValue, kTypeLibDoc);
    SetValue(sections, key, "Name", kTypeLibName);
    SetValue(sections, key, "HelpFile", kTypeLibHelpFile);
    SetValue(sections, key, "LCID", "409");
    SetValue(sections, key, "win32", library);
    SetValue(sections, key, "Dispatch", class_store::Braced(kDispatchId));
    SetValue(sections, key, "Events", class_store::Braced(kEventsId));
    for (size_t i = 0; i < kMethodNames.size(); ++i)
      SetValue(sections, key, std::to_string(i + 1).c_str(), kMethodNames[i]);
    return true;
  });
}

bool RemoveTypeLibRecord() {
  if (FaultInjected("typelib")) return false;
  return class_store::Update([](Sections& sections) {
    // A type library that was never registered cannot be unregistered.
    return sections.erase(Lower(TypeLibSection())) == 1;
  });
}

bool WriteCategory(const ComponentCategory& category) {
  if (FaultInjected("category")) return false;
  return class_store::Update([&](Sections& sections) {
    SetValue(sections, class_store::CategoryKey(category.id), "409",
             std::string(category.description).substr(0, 127));
    return true;
  });
}

// Adds the category to the control class's "Implemented Categories" list.
bool MarkImplemented(const ComponentCategory& category) {
  return class_store::Update([&](Sections& sections) {
    std::string& list =
        SectionOf(sections, class_store::ClassKey(kControlClassId))[Lower("Implemented Categories")];
    const std::string braced = class_store::Braced(category.id);
    if (list.find(braced) == std::string::npos) list += (list.empty() ? "" : ",") + braced;
    return true;
  });
}

void WriteClass(Sections& sections, const char* classId, const char* progId,
                const char* typeName, const std::string& library) {
  const std::string key = class_store::ClassKey(classId);
  SetValue(sections, key, class_store::kDefaultValue, typeName);
  SetValue(sections, key, "InprocServer32", library);
  SetValue(sections, key, "ThreadingModel", kThreadingModel);
  SetValue(sections, key, "ProgID", progId);
  sections.erase(Lower(progId));
  SetValue(sections, progId, class_store::kDefaultValue, typeName);
  SetValue(sections, progId, "CLSID", class_store::Braced(classId));
}

bool WriteClassRecords(const std::string& library) {
  if (FaultInjected("class")) return false;
  return class_store::Update([&](Sections& sections) {
    WriteClass(sections, kControlClassId, kControlProgId, kControlTypeName, library);
    const std::string control = class_store::ClassKey(kControlClassId);
    SetValue(sections, control, "MiscStatus", std::to_string(kMiscStatus));
    SetValue(sections, control, "TypeLib", class_store::Braced(kTypeLibId));
    SetValue(sections, control, "Version", kTypeLibVersion);
    SetValue(sections, control, "ToolboxBitmap32",
             library + ", " + std::to_string(kToolboxBitmapId));
    SetValue(sections, control, "Control", "");
    WriteClass(sections, kPageClassId, kPageProgId, kPageTypeName, library);
    return true;
  });
}

bool RemoveClassRecords() {
  if (FaultInjected("class")) return false;
  return class_store::Update([](Sections& sections) {
    for (const char* classId : {kControlClassId, kPageClassId})
      sections.erase(Lower(class_store::ClassKey(classId)));
    for (const char* progId : {kControlProgId, kPageProgId}) sections.erase(Lower(progId));
    return true;
  });
}

bool SameIdIgnoringCase(const char* a, const char* b) {
  return std::strlen(a) == std::strlen(b) && Lower(a) == Lower(b);
}

// Counts the object until its widget is gone, however it goes (Destroy, or
// its parent's end).
template <typename Object>
Object* Counted(Object* object) {
  ++g_liveObjects;
  QObject::connect(object, &QObject::destroyed, [] { --g_liveObjects; });
  return object;
}

class CControlFactory final : public IClassFactory {
 public:
  IPlayerControl* CreateInstance(QWidget* parent, const IPropertyBag& bag,
                                 IControlSite* site) override {
    return Counted(new CDroviPlayerCtrl(parent, bag, site));
  }
};

class CPageFactory final : public IClassFactory {
 public:
  IPlayerControl* CreateInstance(QWidget* parent, const IPropertyBag&, IControlSite*) override {
    return Counted(new CDroviPlayerPropPage(parent));
  }
};

CControlFactory g_controlFactory;
CPageFactory g_pageFactory;

}  // namespace

DROVIPLAYER_EXPORT int DroviPlayerVersion() { return kDroviPlayerVersion; }

// The type library, then each category and its mark on the control class (a
// failed category skips only its mark), then the control and page classes.
DROVIPLAYER_EXPORT HResult DllRegisterServer() {
  const std::string library = OwnLibraryPath();
  if (!WriteTypeLibRecord(library)) return kSELFREG_E_TYPELIB;
  for (const ComponentCategory& category : kCategories)
    if (WriteCategory(category)) MarkImplemented(category);
  if (!WriteClassRecords(library)) return kSELFREG_E_CLASS;
  return kS_OK;
}

// The type library first (missing or failing: the classes stay), then the
// classes and their ProgIDs. The category records are shared with other
// controls and stay.
DROVIPLAYER_EXPORT HResult DllUnregisterServer() {
  if (!RemoveTypeLibRecord()) return kSELFREG_E_TYPELIB;
  if (!RemoveClassRecords()) return kSELFREG_E_CLASS;
  return kS_OK;
}

// The class id is written without braces, in any case.
DROVIPLAYER_EXPORT HResult DllGetClassObject(const char* classId, IClassFactory** factory) {
  if (factory == nullptr) return kE_POINTER;
  *factory = nullptr;
  if (classId == nullptr) return kCLASS_E_CLASSNOTAVAILABLE;
  if (SameIdIgnoringCase(classId, kControlClassId)) {
    *factory = &g_controlFactory;
    return kS_OK;
  }
  if (SameIdIgnoringCase(classId, kPageClassId)) {
    *factory = &g_pageFactory;
    return kS_OK;
  }
  return kCLASS_E_CLASSNOTAVAILABLE;
}

DROVIPLAYER_EXPORT HResult DllCanUnloadNow() {
  return g_liveObjects.load() == 0 ? kS_OK : kS_FALSE;
}

static_assert(std::is_same_v<decltype(&DllRegisterServer), DllRegisterServerFn>);
static_assert(std::is_same_v<decltype(&DllUnregisterServer), DllUnregisterServerFn>);
static_assert(std::is_same_v<decltype(&DllGetClassObject), DllGetClassObjectFn>);
static_assert(std::is_same_v<decltype(&DllCanUnloadNow), DllCanUnloadNowFn>);
