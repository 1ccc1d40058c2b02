// Every reader of a settings, argument or answer file given a file that is no
// regular file (/dev/zero, a named pipe, a folder) refuses it at once, reads
// nothing into memory, and leaves it in place.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/class_store.h"
#include "platform/regular_file_read.h"
#include "platform/settings_store.h"
#include "platform/work_folders.h"
#include "tests/support/isolated_home.h"
#include "tests/support/non_regular_files.h"
#include "tests/support/temp_dir.h"

namespace {

// Confirms the path is still the device, pipe or folder it was made as, so a reader that removed
// it or put a regular file in its place fails here; a path that cannot be stat'ed counts as
// replaced.
bool StillNonRegular(const std::string& path, ENonRegularFile kind) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  switch (kind) {
    case ENonRegularFile::kDevZero: return S_ISCHR(info.st_mode);
    case ENonRegularFile::kFifo: return S_ISFIFO(info.st_mode);
    case ENonRegularFile::kFolder: return S_ISDIR(info.st_mode);
  }
  return false;
}

class NonRegularFileReaders : public ::testing::TestWithParam<ENonRegularFile> {
 protected:
  // Puts the device, pipe or folder where the user-scope store expects its file.
  std::string MakeInConfig(const std::string& name) {
    std::filesystem::create_directories(m_home.UserConfig() + "orvanta");
    const std::string path = m_home.UserConfig() + "orvanta/" + name;
    MakeNonRegularFile(path, GetParam());
    return path;
  }

  CIsolatedHome m_home;
};

TEST_P(NonRegularFileReaders, HelperRefusesWithoutReading) {
  CTempDir dir;
  const std::string path = dir.File("file");
  MakeNonRegularFile(path, GetParam());
  ERegularFileRead whole = ERegularFileRead::kRead;
  ERegularFileRead head = ERegularFileRead::kRead;
  std::string bytes = "untouched";
  ExpectReadEndsWithFlatMemory([&] {
    // The bound is 1u << 30 bytes, 1 GiB, so no size limit explains the refusal; /dev/zero read up
    // to that bound would hand back a full GiB.
    whole = ReadRegularFile(path, 1u << 30, &bytes);
    head = ReadRegularFileHead(path, 1u << 30, &bytes);
  }, "the bounded read");
  EXPECT_EQ(whole, ERegularFileRead::kNotRegularFile);
  EXPECT_EQ(head, ERegularFileRead::kNotRegularFile);
  EXPECT_EQ(bytes, "untouched");
  EXPECT_EQ(OpenRegularFile(path), -1);
  EXPECT_EQ(OpenRegularFileStream(path), nullptr);
}

TEST_P(NonRegularFileReaders, SettingsStoreIgnoresTheFileAndNeverReplacesIt) {
  const std::string path = MakeInConfig("registry.conf");
  bool opened = true;
  bool written = true;
  WorkFolders folders;
  ExpectReadEndsWithFlatMemory([&] {
    CSettingsKey key;
    opened = key.Open(SettingsScope::User, kDroviSettingsKey);
    CSettingsKey created;
    // The create-mode open followed by a write must fail as well, since success would mean the
    // store put a regular file where the device, pipe or folder was.
    written = created.Open(SettingsScope::User, kDroviSettingsKey, true) && created.SetString("data", "/x");
    folders = work_folders::FromSettingsStore("/opt/drovi/");
  }, "the settings store");
  EXPECT_FALSE(opened);
  EXPECT_FALSE(written);
  // Drovi's folders fall back to their defaults.
  EXPECT_EQ(folders.softwareFolder, "/opt/drovi/");
  EXPECT_TRUE(StillNonRegular(path, GetParam()));
}

TEST_P(NonRegularFileReaders, ClassStoreIsUnreadableAndNotReplaced) {
  const std::string path = MakeInConfig("classes.conf");
  bool read = true;
  bool updated = true;
  ExpectReadEndsWithFlatMemory([&] {
    read = class_store::Read().has_value();
    // The update callback accepts any sections and returns true, so a false result can only come
    // from the store refusing its file.
    updated = class_store::Update([](class_store::Sections&) { return true; });
  }, "the class store");
  EXPECT_FALSE(read);
  EXPECT_FALSE(updated);
  EXPECT_TRUE(StillNonRegular(path, GetParam()));
}

// drovi.din, the hand-over's argument file and its answer file are read as lines.
TEST_P(NonRegularFileReaders, TextLinesAndDroviDinAreRefused) {
  CTempDir dir;
  MakeNonRegularFile(dir.File(kSettingsFileName), GetParam());
  WorkFolders folders;
  folders.dataRoot = dir.Path();
  folders.softwareFolder = dir.Path();
  // SetDefaults fills in every folder before the copy is taken, so the comparisons below show that
  // ReadSettingsFile changed none of them.
  work_folders::SetDefaults(folders);
  const WorkFolders defaults = folders;
  bool lines = true;
  bool settings = true;
  ExpectReadEndsWithFlatMemory([&] {
    lines = work_folders::ReadTextLines(dir.File(kSettingsFileName), 7).has_value();
    settings = work_folders::ReadSettingsFile(folders);
  }, "drovi.din");
  EXPECT_FALSE(lines);
  EXPECT_FALSE(settings);
  EXPECT_EQ(folders.avidata, defaults.avidata);
  EXPECT_EQ(folders.joinNotice, defaults.joinNotice);
}

// Each kind runs as its own instance, named by NonRegularFileName so the kind shows in the test
// name.
INSTANTIATE_TEST_SUITE_P(Kinds, NonRegularFileReaders, ::testing::ValuesIn(kNonRegularFiles),
                         [](const auto& info) { return NonRegularFileName(info.param); });

TEST(RegularFileRead, ReadsUpToTheBoundAndRefusesALongerFile) {
  CTempDir dir;
  WriteFileBytes(dir.File("file"), "0123456789");
  std::string bytes;
  EXPECT_EQ(ReadRegularFile(dir.File("file"), 10, &bytes), ERegularFileRead::kRead);
  EXPECT_EQ(bytes, "0123456789");
  bytes = "kept";
  // A file one byte over the bound is refused whole, and the output keeps its earlier contents;
  // the head read below instead returns just the first 4 bytes.
  EXPECT_EQ(ReadRegularFile(dir.File("file"), 9, &bytes), ERegularFileRead::kTooLarge);
  EXPECT_EQ(bytes, "kept");
  EXPECT_EQ(ReadRegularFileHead(dir.File("file"), 4, &bytes), ERegularFileRead::kRead);
  EXPECT_EQ(bytes, "0123");
  EXPECT_EQ(ReadRegularFile(dir.File("absent"), 10, &bytes), ERegularFileRead::kMissing);
}

TEST(RegularFileRead, TextLinesComeFromTheFirst64KiBOnly) {
  CTempDir dir;
  WriteFileBytes(dir.File("lines"), "one\r\ntwo\n" + std::string(100000, 'x') + "\nlast\n");
  const auto lines = work_folders::ReadTextLines(dir.File("lines"), 7);
  ASSERT_TRUE(lines.has_value());
  ASSERT_EQ(lines->size(), 3u);
  EXPECT_EQ((*lines)[0], "one");
  EXPECT_EQ((*lines)[1], "two");
  // The 100000-byte run after the two short lines comes back cut to 2047 characters, and last,
  // which lies past the first 64 KiB, is never seen; the carriage return of the first line is
  // dropped.
  EXPECT_EQ((*lines)[2], std::string(2047, 'x'));
}

}  // namespace
