// The built player library, opened as a host opens it: registration into the
// class store, the class objects and the unload check.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QWidget>
#include <filesystem>
#include <memory>

#include "droviplayer/player_identity.h"
#include "droviplayer/player_interfaces.h"
#include "platform/class_store.h"
#include "tests/support/isolated_home.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "widgets/skin_bitmaps.h"

namespace {

using namespace player_identity;

// Holds no values, so every property takes its default.
class CEmptyBag final : public IPropertyBag {
 public:
  std::optional<std::string> Read(std::string_view) const override { return std::nullopt; }
};

// Answers only the exact names Width and Height; any other spelling reads as missing.
class CSizeBag final : public IPropertyBag {
 public:
  std::optional<std::string> Read(std::string_view name) const override {
    if (name == "Width") return "640";
    if (name == "Height") return "400";
    return std::nullopt;
  }
};

class PlayerRegistration : public ::testing::Test {
 protected:
  void SetUp() override {
    // The library is loaded fresh for each test. RTLD_NOW resolves all its symbols at load time,
    // so an unresolved one fails here rather than mid-test.
    m_library = ::dlopen(ORVANTA_DROVIPLAYER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    // A fatal assert in SetUp ends the test before its body runs.
    ASSERT_NE(m_library, nullptr) << ::dlerror();
    m_register = Find<DllRegisterServerFn>("DllRegisterServer");
    m_unregister = Find<DllUnregisterServerFn>("DllUnregisterServer");
    m_getClassObject = Find<DllGetClassObjectFn>("DllGetClassObject");
    m_canUnloadNow = Find<DllCanUnloadNowFn>("DllCanUnloadNow");
  }
  void TearDown() override {
    if (m_library != nullptr) ::dlclose(m_library);
  }

  template <typename Fn>
  Fn Find(const char* name) {
    void* symbol = ::dlsym(m_library, name);
    // A missing export is reported by name but is not fatal.
    EXPECT_NE(symbol, nullptr) << name;
    return reinterpret_cast<Fn>(symbol);
  }

  // Canonical paths let the comparisons ignore relative parts and symlinks in how the library path
  // was written.
  static std::string LibraryPath() {
    return std::filesystem::canonical(ORVANTA_DROVIPLAYER_LIBRARY).string();
  }
  static std::optional<std::string> Canonical(const std::optional<std::string>& path) {
    if (!path) return std::nullopt;
    return std::filesystem::canonical(*path).string();
  }
  // The store's sections are keyed in lower case, so the key is lowered before counting. A store
  // that cannot be read counts as having no section.
  static bool HasSection(const std::string& key) {
    const std::optional<class_store::Sections> sections = class_store::Read();
    if (!sections) return false;
    std::string lower = key;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return sections->count(lower) == 1;
  }
  // Both key and name are lowered. operator[] on the local copy yields an empty string for
  // anything missing, so absent entries compare equal to "".
  static std::string Value(const std::string& key, const std::string& name) {
    std::optional<class_store::Sections> sections = class_store::Read();
    if (!sections) return "";
    std::string k = key;
    std::string n = name;
    for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return (*sections)[k][n];
  }
  // True only when both class-id sections and both ProgID sections exist.
  static bool ClassesPresent() {
    return HasSection(class_store::ClassKey(kControlClassId)) &&
           HasSection(class_store::ClassKey(kPageClassId)) && HasSection(kControlProgId) &&
           HasSection(kPageProgId);
  }

  // Provides the user config folder the store is written under, as the unwritable-store test
  // relies on.
  CIsolatedHome m_home;
  void* m_library = nullptr;
  DllRegisterServerFn m_register = nullptr;
  DllUnregisterServerFn m_unregister = nullptr;
  DllGetClassObjectFn m_getClassObject = nullptr;
  DllCanUnloadNowFn m_canUnloadNow = nullptr;
};

TEST_F(PlayerRegistration, WritesTheTypeLibraryCategoriesAndClasses) {
  ASSERT_EQ(m_register(), kS_OK);

  // Type-library values, with @ naming the default value.
  const std::string typeLib = class_store::TypeLibKey(kTypeLibId, "1.0");
  EXPECT_EQ(Value(typeLib, "@"), "DroviPlayer ActiveX Control module");
  EXPECT_EQ(Value(typeLib, "Name"), "DROVIPLAYERLib");
  EXPECT_EQ(Value(typeLib, "HelpFile"), "DroviPlayer.hlp");
  EXPECT_EQ(Value(typeLib, "LCID"), "409");
  const char* names[] = {"GetTakeTotal", "Play",       "Pause",       "SetPos",   "GetTotalTime",
                         "GetCurrentPos", "FullScreen", "ShowSubNail", "SoundOff", "SoundOn"};
  // DISPIDs 1 to 10 are stored under their decimal text, each naming the method with that id.
  for (int dispid = 1; dispid <= 10; ++dispid)
    EXPECT_EQ(Value(typeLib, std::to_string(dispid)), names[dispid - 1]);

  // The two categories are written with locale 409 descriptions.
  EXPECT_EQ(Value(class_store::CategoryKey("7DD95801-9882-11CF-9FA9-00AA006C42C4"), "409"),
            "Controls that are safely scriptable");
  EXPECT_EQ(Value(class_store::CategoryKey("7DD95802-9882-11CF-9FA9-00AA006C42C4"), "409"),
            "Controls safely initializable from persistent data");

  const std::string control = "CLSID\\{234791BA-FD6A-4F58-A633-C8AC37F5B559}";
  EXPECT_EQ(Value(control, "@"), "DroviPlayer Control");
  EXPECT_EQ(Value(control, "ProgID"), "DROVIPLAYER.DroviPlayerCtrl.1");
  EXPECT_EQ(Value(control, "ThreadingModel"), "Apartment");
  EXPECT_EQ(Value(control, "MiscStatus"), "131473");  // 0x20191
  EXPECT_EQ(Value(control, "TypeLib"), "{FE666DF1-2F1F-4291-8A26-D68ED811F770}");
  EXPECT_EQ(Value(control, "Version"), "1.0");
  // The class lists both category ids, braced and comma-separated.
  EXPECT_EQ(Value(control, "Implemented Categories"),
            "{7DD95801-9882-11CF-9FA9-00AA006C42C4},{7DD95802-9882-11CF-9FA9-00AA006C42C4}");
  EXPECT_EQ(Value("DROVIPLAYER.DroviPlayerCtrl.1", "CLSID"),
            "{234791BA-FD6A-4F58-A633-C8AC37F5B559}");

  const std::string page = "CLSID\\{118FFDD0-7560-4868-8744-408126F90849}";
  EXPECT_EQ(Value(page, "@"), "DroviPlayer Property Page");
  EXPECT_EQ(Value(page, "ProgID"), "DROVIPLAYER.DroviPlayerPropPage.1");
  EXPECT_EQ(Value("DROVIPLAYER.DroviPlayerPropPage.1", "CLSID"),
            "{118FFDD0-7560-4868-8744-408126F90849}");

  // Registering again changes nothing.
  const std::string before = ReadFileBytes(class_store::StoreFile());
  ASSERT_EQ(m_register(), kS_OK);
  EXPECT_EQ(ReadFileBytes(class_store::StoreFile()), before);
}

TEST_F(PlayerRegistration, LookUpsByClassIdAndProgIdGiveTheLibrary) {
  ASSERT_EQ(m_register(), kS_OK);
  // Class-id and ProgID lookups both lead to this library file. ProgID lookup ignores case, as the
  // lowered page ProgID shows.
  EXPECT_EQ(Canonical(class_store::LibraryForClassId(kPlayerClassId)), LibraryPath());
  EXPECT_EQ(Canonical(class_store::LibraryForProgId("DROVIPLAYER.DroviPlayerCtrl.1")), LibraryPath());
  EXPECT_EQ(Canonical(class_store::LibraryForClassId(kPageClassId)), LibraryPath());
  EXPECT_EQ(Canonical(class_store::LibraryForProgId("droviplayer.droviplayerproppage.1")),
            LibraryPath());
}

TEST_F(PlayerRegistration, UnregisterRemovesTypeLibraryAndClassesButKeepsCategories) {
  ASSERT_EQ(m_register(), kS_OK);
  ASSERT_EQ(m_unregister(), kS_OK);
  EXPECT_FALSE(HasSection(class_store::TypeLibKey(kTypeLibId, "1.0")));
  EXPECT_FALSE(HasSection(class_store::ClassKey(kControlClassId)));
  EXPECT_FALSE(HasSection(class_store::ClassKey(kPageClassId)));
  EXPECT_FALSE(HasSection(kControlProgId));
  EXPECT_FALSE(HasSection(kPageProgId));
  EXPECT_EQ(class_store::LibraryForProgId(kControlProgId), std::nullopt);
  for (const ComponentCategory& category : kCategories)
    EXPECT_TRUE(HasSection(class_store::CategoryKey(category.id))) << category.id;

  // Nothing left to unregister: the type library is missing.
  EXPECT_EQ(m_unregister(), kSELFREG_E_TYPELIB);
}

TEST_F(PlayerRegistration, UnwritableStoreFailsAtTheTypeLibrary) {
  // A regular file sits where the orvanta folder belongs, so the first write fails, and that write
  // is the type library.
  WriteFileBytes(m_home.UserConfig() + "orvanta", "a file where the folder should be");
  EXPECT_EQ(m_register(), kSELFREG_E_TYPELIB);
}

TEST_F(PlayerRegistration, FailedClassRecordGivesTheClassError) {
  // Makes the class-record step fail.
  CScopedEnv fault("DROVIPLAYER_REGISTRATION_FAULT", "class");
  EXPECT_EQ(m_register(), kSELFREG_E_CLASS);
  // The steps before it were done.
  EXPECT_TRUE(HasSection(class_store::TypeLibKey(kTypeLibId, "1.0")));
  // No class was recorded, so the lookup finds nothing.
  EXPECT_EQ(class_store::LibraryForClassId(kPlayerClassId), std::nullopt);
  // Unregister reaches the same class step and reports the same error.
  EXPECT_EQ(m_unregister(), kSELFREG_E_CLASS);
}

TEST_F(PlayerRegistration, FailedCategorySkipsOnlyItsMark) {
  CScopedEnv fault("DROVIPLAYER_REGISTRATION_FAULT", "category");
  // A category failure does not fail registration as a whole.
  ASSERT_EQ(m_register(), kS_OK);
  for (const ComponentCategory& category : kCategories)
    EXPECT_FALSE(HasSection(class_store::CategoryKey(category.id))) << category.id;
  // The class carries no category list when the categories could not be written.
  EXPECT_EQ(Value(class_store::ClassKey(kControlClassId), "Implemented Categories"), "");
  EXPECT_TRUE(ClassesPresent());
  EXPECT_EQ(Canonical(class_store::LibraryForClassId(kPlayerClassId)), LibraryPath());
}

TEST_F(PlayerRegistration, UnregisterAfterAFailedTypeLibraryKeepsTheClasses) {
  ASSERT_EQ(m_register(), kS_OK);
  // The fault is set only after a good registration, so the classes exist when the type-library
  // step fails.
  CScopedEnv fault("DROVIPLAYER_REGISTRATION_FAULT", "typelib");
  EXPECT_EQ(m_register(), kSELFREG_E_TYPELIB);
  // Unregister stops at the type-library step, so the classes are never removed.
  EXPECT_EQ(m_unregister(), kSELFREG_E_TYPELIB);
  EXPECT_TRUE(ClassesPresent());
  EXPECT_EQ(Canonical(class_store::LibraryForClassId(kPlayerClassId)), LibraryPath());
}

// Class ids match without braces, in any letter case and at full length only. The type-library id,
// empty text and null are refused.
TEST_F(PlayerRegistration, ClassObjectsForTheControlAndThePageOnly) {
  const struct {
    const char* classId;
    HResult expected;
  } cases[] = {
      {"234791BA-FD6A-4F58-A633-C8AC37F5B559", kS_OK},
      {"234791ba-fd6a-4f58-a633-c8ac37f5b559", kS_OK},
      {"118FFDD0-7560-4868-8744-408126F90849", kS_OK},
      {"{234791BA-FD6A-4F58-A633-C8AC37F5B559}", kCLASS_E_CLASSNOTAVAILABLE},
      {"234791BA-FD6A-4F58-A633-C8AC37F5B55", kCLASS_E_CLASSNOTAVAILABLE},
      {"FE666DF1-2F1F-4291-8A26-D68ED811F770", kCLASS_E_CLASSNOTAVAILABLE},
      {"", kCLASS_E_CLASSNOTAVAILABLE},
      {nullptr, kCLASS_E_CLASSNOTAVAILABLE},
  };
  for (const auto& c : cases) {
    // Starts non-null so the test shows that a refusal clears the out pointer to null.
    IClassFactory* factory = reinterpret_cast<IClassFactory*>(0x1);
    EXPECT_EQ(m_getClassObject(c.classId, &factory), c.expected) << (c.classId ? c.classId : "null");
    EXPECT_EQ(factory != nullptr, c.expected == kS_OK) << (c.classId ? c.classId : "null");
  }
  EXPECT_EQ(m_getClassObject(kPlayerClassId, nullptr), kE_POINTER);
}

TEST_F(PlayerRegistration, CannotUnloadWhileAControlLives) {
  // No object exists yet, so the library may unload.
  EXPECT_EQ(m_canUnloadNow(), kS_OK);
  IClassFactory* factory = nullptr;
  ASSERT_EQ(m_getClassObject(kPlayerClassId, &factory), kS_OK);
  auto parent = std::make_unique<QWidget>();
  IPlayerControl* control = factory->CreateInstance(parent.get(), CSizeBag(), nullptr);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->Widget()->parentWidget(), parent.get());
  // The widget is 12 pixels taller than the Height property: 400 gives 412, and 1 gives 13 below.
  EXPECT_EQ(control->Widget()->size(), QSize(640, 412));
  EXPECT_EQ(m_canUnloadNow(), kS_FALSE);

  // Without a movie its script methods answer 0.
  IDispatchTarget* dispatch = control->Dispatch();
  ASSERT_NE(dispatch, nullptr);
  long dispid = 0;
  ASSERT_EQ(dispatch->GetIDsOfNames("gettotaltime", &dispid), kS_OK);
  DispVariant result;
  EXPECT_EQ(dispatch->Invoke(dispid, {}, &result), kS_OK);
  EXPECT_EQ(result, DispVariant(0L));

  control->Destroy();
  // Destroy alone lets the library unload again, even though the factory is still held.
  EXPECT_EQ(m_canUnloadNow(), kS_OK);

  // A control ended by its parent counts as gone too.
  factory->CreateInstance(parent.get(), CEmptyBag(), nullptr);
  EXPECT_EQ(m_canUnloadNow(), kS_FALSE);
  // Deleting a QWidget deletes its child widgets, so the control goes with it and the live count
  // drops.
  parent.reset();
  EXPECT_EQ(m_canUnloadNow(), kS_OK);
}

TEST_F(PlayerRegistration, ThePageIsAnEmptyPageCaptionedGeneral) {
  IClassFactory* factory = nullptr;
  ASSERT_EQ(m_getClassObject(kPageClassId, &factory), kS_OK);
  auto parent = std::make_unique<QWidget>();
  IPlayerControl* page = factory->CreateInstance(parent.get(), CEmptyBag(), nullptr);
  ASSERT_NE(page, nullptr);
  // The page has the caption General, no child widgets and no dispatch target.
  EXPECT_EQ(page->Widget()->windowTitle(), QStringLiteral("General"));
  EXPECT_TRUE(page->Widget()->children().isEmpty());
  EXPECT_EQ(page->Dispatch(), nullptr);
  // A page counts as a live object for unloading, just as a control does.
  EXPECT_EQ(m_canUnloadNow(), kS_FALSE);
  page->Destroy();
  EXPECT_EQ(m_canUnloadNow(), kS_OK);
}

TEST_F(PlayerRegistration, SmallestControlIsOneByThirteen) {
  IClassFactory* factory = nullptr;
  ASSERT_EQ(m_getClassObject(kPlayerClassId, &factory), kS_OK);
  QWidget parent;
  IPlayerControl* control = factory->CreateInstance(&parent, CEmptyBag(), nullptr);
  // With every property at its default, the control is 1 wide and 13 high.
  EXPECT_EQ(control->Widget()->size(), QSize(1, 13));
  control->Destroy();
}

TEST(PlayerArt, ToolboxBitmapOpensThePlayersSkinSet) {
  const QImage image = SkinBitmap(ESkinProgram::kDroviPlayer, kToolboxBitmapId, QSize(1, 1));
  ASSERT_EQ(image.size(), QSize(kToolboxBitmapWidth, kToolboxBitmapHeight));
  // The mask drops the alpha byte of the QRgb, so only the colour is compared with the
  // missing-skin grey.
  EXPECT_NE(image.pixel(0, 0) & 0xFFFFFFu, kMissingSkinGrey);
}

}  // namespace
