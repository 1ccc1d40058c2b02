/*
 * Tests the class store, a settings-format file of sections and keys that maps class IDs and
 * ProgIDs to the library serving them. Every write goes through Update, whose callback edits the
 * parsed Sections and returns whether to save. Reads go through Read and the two lookup helpers.
 * Each test runs under CIsolatedHome, so the store starts absent in a fresh user config folder.
 */
#include "platform/class_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/isolated_home.h"
#include "tests/support/temp_dir.h"

namespace {

using class_store::Sections;

// Unbraced upper-case form of the ID that WriteClass stores braced and in lower case; lookups must
// match it across both differences.
constexpr const char* kClassId = "12345678-ABCD-4EF0-9876-0123456789AB";

// Writes one class with its ProgID, as a library's registration would.
bool WriteClass(const std::string& library) {
  // Section and key names are written in lower case, the form Read gives back in the round-trip
  // test. The ProgID section points back by the braced ID, and returning true asks Update to save.
  return class_store::Update([&](Sections& sections) {
    sections["clsid\\{12345678-abcd-4ef0-9876-0123456789ab}"]["inprocserver32"] = library;
    sections["clsid\\{12345678-abcd-4ef0-9876-0123456789ab}"]["progid"] = "ACME.Widget.1";
    sections["acme.widget.1"]["clsid"] = "{12345678-ABCD-4EF0-9876-0123456789AB}";
    return true;
  });
}

TEST(ClassStore, LivesBesideTheSettingsStore) {
  CIsolatedHome home;
  EXPECT_EQ(class_store::StoreFile(), home.UserConfig() + "orvanta/classes.conf");
}

TEST(ClassStore, KeysNameTheRegistryKeysWithBracedUpperCaseIds) {
  // Braces are added only when missing, so both spellings give one key, and the ID is upper-cased
  // while the prefix keeps its fixed case.
  EXPECT_EQ(class_store::ClassKey("abc-1"), "CLSID\\{ABC-1}");
  EXPECT_EQ(class_store::ClassKey("{abc-1}"), "CLSID\\{ABC-1}");
  EXPECT_EQ(class_store::TypeLibKey("fe-2", "1.0"), "TypeLib\\{FE-2}\\1.0");
  EXPECT_EQ(class_store::CategoryKey("7d-3"), "Component Categories\\{7D-3}");
}

TEST(ClassStore, MissingStoreReadsEmptyAndFindsNothing) {
  CIsolatedHome home;
  // A missing file is not a failure: Read gives an engaged but empty result, and the lookups give
  // nullopt.
  const std::optional<Sections> sections = class_store::Read();
  ASSERT_TRUE(sections);
  EXPECT_TRUE(sections->empty());
  EXPECT_EQ(class_store::LibraryForClassId(kClassId), std::nullopt);
  EXPECT_EQ(class_store::LibraryForProgId("ACME.Widget.1"), std::nullopt);
}

TEST(ClassStore, LooksUpTheLibraryByClassIdAndProgIdInAnyCaseAndBraces) {
  CIsolatedHome home;
  // A path with a backslash and a blank survives the file's escaping.
  const std::string library = "/opt/orvanta lib/a\\b/libacme.so";
  ASSERT_TRUE(WriteClass(library));

  // The ID bare, braced and in lower case must all reach the library; an unknown ID or ProgID
  // gives nullopt, not a near match.
  for (const char* id : {kClassId, "{12345678-ABCD-4EF0-9876-0123456789AB}",
                         "12345678-abcd-4ef0-9876-0123456789ab"})
    EXPECT_EQ(class_store::LibraryForClassId(id), library) << id;
  EXPECT_EQ(class_store::LibraryForProgId("ACME.Widget.1"), library);
  EXPECT_EQ(class_store::LibraryForProgId("acme.widget.1"), library);
  EXPECT_EQ(class_store::LibraryForProgId("ACME.Widget.2"), std::nullopt);
  EXPECT_EQ(class_store::LibraryForClassId("12345678-ABCD-4EF0-9876-000000000000"), std::nullopt);
}

TEST(ClassStore, FileRoundTripsThroughTheSettingsFormat) {
  CIsolatedHome home;
  const std::string text =
      "[CLSID\\{AA}]\n@=Control\nimplemented categories={C1},{C2}\n"
      "[TypeLib\\{BB}\\1.0]\n1=GetTakeTotal\nnote=two\\nlines\n";
  std::filesystem::create_directories(home.UserConfig() + "orvanta");
  WriteFileBytes(class_store::StoreFile(), text);

  std::optional<Sections> sections = class_store::Read();
  ASSERT_TRUE(sections);
  EXPECT_EQ((*sections)["clsid\\{aa}"]["@"], "Control");
  EXPECT_EQ((*sections)["typelib\\{bb}\\1.0"]["note"], "two\nlines");

  // An update that changes nothing writes back the same records.
  ASSERT_TRUE(class_store::Update([](Sections&) { return true; }));
  EXPECT_EQ(class_store::Read(), sections);
  EXPECT_EQ(settings_store::Parse(ReadFileBytes(class_store::StoreFile())), *sections);
}

TEST(ClassStore, DeclinedUpdateLeavesTheFileAsItWas) {
  CIsolatedHome home;
  ASSERT_TRUE(WriteClass("/lib/one.so"));
  const std::string before = ReadFileBytes(class_store::StoreFile());
  // Returning false must discard the cleared sections without touching the bytes on disk.
  EXPECT_FALSE(class_store::Update([](Sections& sections) {
    sections.clear();
    return false;
  }));
  EXPECT_EQ(ReadFileBytes(class_store::StoreFile()), before);
}

TEST(ClassStore, UnwritableStoreFailsTheUpdate) {
  CIsolatedHome home;
  // A file where the store's folder should be: nothing can be created there,
  // whoever runs the test.
  WriteFileBytes(home.UserConfig() + "orvanta", "not a folder");
  EXPECT_FALSE(WriteClass("/lib/one.so"));
  EXPECT_EQ(class_store::LibraryForClassId(kClassId), std::nullopt);
}

TEST(ClassStoreThreads, ConcurrentReadModifyWritesLoseNoChange) {
  CIsolatedHome home;
  constexpr int kRounds = 100;
  auto writer = [](const std::string& name) {
    for (int i = 0; i < kRounds; ++i) {
      ASSERT_TRUE(class_store::Update([&](Sections& sections) {
        // Each update reads the total, adds one and writes it back, starting at 1 when empty; two
        // threads of 100 rounds reach 200 only if no update works from a state the other has not
        // yet saved.
        std::string& count = sections["counts"]["total"];
        count = std::to_string(count.empty() ? 1 : std::stoi(count) + 1);
        sections["counts"][name] = std::to_string(i + 1);
        return true;
      }));
    }
  };
  std::thread first(writer, "first");
  std::thread second(writer, "second");
  first.join();
  second.join();

  std::optional<Sections> sections = class_store::Read();
  ASSERT_TRUE(sections);
  EXPECT_EQ((*sections)["counts"]["total"], std::to_string(2 * kRounds));
  EXPECT_EQ((*sections)["counts"]["first"], std::to_string(kRounds));
  EXPECT_EQ((*sections)["counts"]["second"], std::to_string(kRounds));
}

}  // namespace
