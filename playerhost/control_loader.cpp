/*
 * Turns a class id into a live control. The class store gives a library path, and OpenLibrary
 * reuses a library still held by an earlier control or opens a new one. DllGetClassObject then
 * yields a factory, which creates the control against the caller's parent, bag and site. Each
 * failing step sets its own status, and every failure after the lookup drops the library
 * reference, so a failed load holds no library. ControlLoadText maps a status to the notice text.
 */
#include "playerhost/control_loader.h"

#include "platform/class_store.h"

std::shared_ptr<CPlayerLibrary> CControlLoader::OpenLibrary(const std::string& path,
                                                            std::string* error) {
  // The map holds weak references. lock() succeeds only while some LoadedControl still owns the
  // library, so OBJECTs of one library share a handle. An expired or absent entry falls through to
  // a fresh open; operator[] inserts an empty entry when the path is new.
  if (std::shared_ptr<CPlayerLibrary> open = m_libraries[path].lock()) return open;
  std::shared_ptr<CPlayerLibrary> library = CPlayerLibrary::Open(path, error);
  // A failed open is not recorded, so the next Load of that path tries again.
  if (library) m_libraries[path] = library;
  return library;
}

LoadedControl CControlLoader::Load(const std::string& classId, QWidget* parent,
                                   const IPropertyBag& bag, IControlSite* site) {
  LoadedControl loaded;
  const std::optional<std::string> path =
      classId.empty() ? std::nullopt : class_store::LibraryForClassId(classId);
  // An empty class id skips the store lookup, and an empty path from the store counts as
  // unregistered too.
  if (!path || path->empty()) {
    loaded.status = ControlLoadStatus::kNotRegistered;
    loaded.detail = "class " + (classId.empty() ? std::string("(none)") : classId);
    return loaded;
  }
  // OpenLibrary writes its error into detail, so the fallback below fills detail only when the
  // open itself succeeded.
  loaded.library = OpenLibrary(*path, &loaded.detail);
  const auto getClassObject =
      loaded.library ? loaded.library->Function<DllGetClassObjectFn>("DllGetClassObject") : nullptr;
  if (getClassObject == nullptr) {
    loaded.status = ControlLoadStatus::kLibraryMissing;
    if (loaded.detail.empty()) loaded.detail = *path + ": no DllGetClassObject";
    loaded.library.reset();
    return loaded;
  }
  IClassFactory* factory = nullptr;
  const HResult code = getClassObject(classId.c_str(), &factory);
  // A success code with no factory counts as a failure, just like an error code.
  if (code != kS_OK || factory == nullptr) {
    loaded.status = ControlLoadStatus::kNoClassObject;
    loaded.detail = *path + ": " + HResultName(code);
    loaded.library.reset();
    return loaded;
  }
  loaded.control = factory->CreateInstance(parent, bag, site);
  // A control without a widget cannot be placed, so it is destroyed here. detail stays empty in
  // this case.
  if (loaded.control == nullptr || loaded.control->Widget() == nullptr) {
    if (loaded.control != nullptr) loaded.control->Destroy();
    loaded.control = nullptr;
    loaded.status = ControlLoadStatus::kCreateFailed;
    loaded.library.reset();
    return loaded;
  }
  loaded.status = ControlLoadStatus::kCreated;
  return loaded;
}

const char* ControlLoadText(ControlLoadStatus status) {
  switch (status) {
    case ControlLoadStatus::kCreated:
      return "";
    case ControlLoadStatus::kNotRegistered:
      return "이 페이지의 개체가 등록되어 있지 않습니다.";
    case ControlLoadStatus::kLibraryMissing:
      return "이 페이지의 개체를 담은 파일을 열 수 없습니다.";
    case ControlLoadStatus::kNoClassObject:
    case ControlLoadStatus::kCreateFailed:
      return "이 페이지의 개체를 만들 수 없습니다.";
  }
  return "";
}
