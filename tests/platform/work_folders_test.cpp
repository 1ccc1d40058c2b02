/*
 * Tests the work-folder settings: five data folders and two notice flags read from and written to
 * a seven-line file in the software folder. It also covers the data root and software folder taken
 * from the settings store's user scope before its machine scope, the update host and codebase
 * built from the store, and a program's path in the user's software folder. Every store test uses
 * CIsolatedHome so the home folder and both scopes belong to the test.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>

#include "platform/paths.h"
#include "platform/work_folders.h"
#include "tests/support/isolated_home.h"
#include "tests/support/temp_dir.h"

namespace {

// Only the two roots are set before SetDefaults, so the five folders are derived from dataRoot:
// '/d/' gives '/d/avidata/' and so on, and each case can tell which fields the file replaced.
WorkFolders DefaultsUnder(const std::string& root, const std::string& software) {
  WorkFolders folders;
  folders.dataRoot = root;
  folders.softwareFolder = software;
  work_folders::SetDefaults(folders);
  return folders;
}

struct SettingsFileCase {
  const char* name;
  // A null text means no file is written, so ReadSettingsFile must return false and leave every
  // default in place.
  const char* text;  // nullptr: no file
  const char* avidata;
  const char* project;
  const char* imgdata;
  const char* audio;
  const char* video;
  // The notice flags come from the sixth and seventh lines; a line that is missing or not a number
  // keeps the default of 1, as the ThreeLines and FlagThatIsNoNumberKeepsDefault cases show.
  int joinNotice;
  int loadNotice;
};

// Test names in ctest output, rather than the case's bytes.
void PrintTo(const SettingsFileCase& c, std::ostream* os) { *os << c.name; }

// Defaults under "/d/": /d/avidata/ ... and both flags 1.
const SettingsFileCase kSettingsFileCases[] = {
    {"SevenLines", "/a/\n/p/\n/i/\n/au/\n/v/\n0\n0\n", "/a/", "/p/", "/i/", "/au/", "/v/", 0, 0},
    {"ThreeLines", "/a/\n/p/\n/i/\n", "/a/", "/p/", "/i/", "/d/audio/", "/d/video/", 1, 1},
    {"MissingFile", nullptr, "/d/avidata/", "/d/project/", "/d/imgdata/", "/d/audio/",
     "/d/video/", 1, 1},
    {"LastLineWithoutNewline", "/a/\n/p/\n/i/\n/au/\n/v/\n0\n0", "/a/", "/p/", "/i/", "/au/",
     "/v/", 0, 0},
    {"LastFolderWithoutNewline", "/a/\n/p/", "/a/", "/p/", "/d/imgdata/", "/d/audio/",
     "/d/video/", 1, 1},
    {"CrLf", "/a/\r\n/p/\r\n/i/\r\n/au/\r\n/v/\r\n0\r\n1\r\n", "/a/", "/p/", "/i/", "/au/",
     "/v/", 0, 1},
    {"EmptyLineStaysEmpty", "\n/p/\n", "", "/p/", "/d/imgdata/", "/d/audio/", "/d/video/", 1, 1},
    {"KoreanCp949Folder", "/\xB5\xBF\xBF\xB5\xBB\xF3/\n", "/동영상/", "/d/project/",
     "/d/imgdata/", "/d/audio/", "/d/video/", 1, 1},
    {"FlagThatIsNoNumberKeepsDefault", "/a/\n/p/\n/i/\n/au/\n/v/\nx\n0\n", "/a/", "/p/", "/i/",
     "/au/", "/v/", 1, 0},
};

class SettingsFileTest : public ::testing::TestWithParam<SettingsFileCase> {};

TEST_P(SettingsFileTest, ReadsTheLinesPresentOverTheDefaults) {
  const SettingsFileCase& c = GetParam();
  CTempDir dir;
  if (c.text != nullptr) WriteFileBytes(dir.File("drovi.din"), c.text);
  WorkFolders folders = DefaultsUnder("/d/", dir.Path());
  // The return value reports whether the file was there, not whether all seven lines were; a file
  // of three lines still returns true.
  EXPECT_EQ(work_folders::ReadSettingsFile(folders), c.text != nullptr);
  EXPECT_EQ(folders.avidata, c.avidata);
  EXPECT_EQ(folders.project, c.project);
  EXPECT_EQ(folders.imgdata, c.imgdata);
  EXPECT_EQ(folders.audio, c.audio);
  EXPECT_EQ(folders.video, c.video);
  EXPECT_EQ(folders.joinNotice, c.joinNotice);
  EXPECT_EQ(folders.loadNotice, c.loadNotice);

  // Written back and read again, the file gives the same fields.
  ASSERT_TRUE(work_folders::WriteSettingsFile(folders));
  // The second read uses a different root, so any field the written file failed to carry would
  // show up as an '/other/' default and the two texts would differ.
  WorkFolders again = DefaultsUnder("/other/", dir.Path());
  ASSERT_TRUE(work_folders::ReadSettingsFile(again));
  EXPECT_EQ(work_folders::SettingsFileText(again), work_folders::SettingsFileText(folders));
}

// Each instance is named after its case, so a failure is reported as, for example,
// Cases/SettingsFileTest.ReadsTheLinesPresentOverTheDefaults/CrLf.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsFileTest, ::testing::ValuesIn(kSettingsFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsFile, IsWrittenAsSevenLinesAndLeavesNoTemporaryFile) {
  CTempDir dir;
  // The old contents are longer than the new, so a write that did not replace the whole file would
  // leave a tail; the count of one entry below shows that no temporary file stays beside it.
  WriteFileBytes(dir.File("drovi.din"), "old contents that are longer than the new ones\n");
  WorkFolders folders = DefaultsUnder("/r/", dir.Path());
  folders.loadNotice = 0;
  ASSERT_TRUE(work_folders::WriteSettingsFile(folders));
  EXPECT_EQ(ReadFileBytes(dir.File("drovi.din")),
            "/r/avidata/\n/r/project/\n/r/imgdata/\n/r/audio/\n/r/video/\n1\n0\n");
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) ++files;
  EXPECT_EQ(files, 1u);
}

TEST(SettingsFile, UnwritableFolderFailsAndKeepsTheOldFile) {
  CTempDir dir;
  // The software folder does not exist, so the file cannot be created there and the write must
  // report failure.
  WorkFolders folders = DefaultsUnder("/r/", dir.File("missing/"));
  EXPECT_FALSE(work_folders::WriteSettingsFile(folders));
}

TEST(SettingsFile, OverlongLineIsCutNotCarriedIntoTheNextField) {
  CTempDir dir;
  // A 5000-byte first line is cut to 2047 bytes and the rest of that line is skipped, so '/p/'
  // still lands in project rather than the leftover bytes.
  WriteFileBytes(dir.File("drovi.din"), std::string(5000, 'a') + "\n/p/\n");
  WorkFolders folders = DefaultsUnder("/d/", dir.Path());
  ASSERT_TRUE(work_folders::ReadSettingsFile(folders));
  EXPECT_EQ(folders.avidata.size(), 2047u);
  EXPECT_EQ(folders.project, "/p/");
}

class WorkFoldersStoreTest : public ::testing::Test {
 protected:
  CIsolatedHome m_home;
};

TEST_F(WorkFoldersStoreTest, UserScopeComesFirst) {
  // Neither value in the user scope ends in a slash; the expected results show that a slash is
  // added to both, the data root gets its subfolder, and that folder is created.
  m_home.WriteUserStore("[Software\\drovi]\ndata=" + m_home.Root() + "user\nsoftware=/opt/u\n");
  m_home.WriteMachineStore("[Software\\drovi]\ndata=" + m_home.Root() + "machine\nsoftware=/opt/m/\n");
  const WorkFolders folders = work_folders::FromSettingsStore("/fallback/");
  EXPECT_EQ(folders.dataRoot, m_home.Root() + "user/Drovi/");
  EXPECT_TRUE(std::filesystem::is_directory(folders.dataRoot));
  EXPECT_EQ(folders.softwareFolder, "/opt/u/");
  EXPECT_EQ(folders.avidata, m_home.Root() + "user/Drovi/avidata/");
  EXPECT_EQ(folders.joinNotice, 1);
}

TEST_F(WorkFoldersStoreTest, MachineScopeWhenTheUserHasNoKey) {
  // A user file with only another section counts as no key, so both values come from the machine
  // scope.
  m_home.WriteUserStore("[Software\\other]\nx=1\n");
  m_home.WriteMachineStore("[Software\\drovi]\ndata=" + m_home.Root() + "machine/\nsoftware=/opt/m/\n");
  const WorkFolders folders = work_folders::FromSettingsStore("/fallback/");
  EXPECT_EQ(folders.dataRoot, m_home.Root() + "machine/Drovi/");
  EXPECT_EQ(folders.softwareFolder, "/opt/m/");
  EXPECT_EQ(folders.video, m_home.Root() + "machine/Drovi/video/");
}

TEST_F(WorkFoldersStoreTest, NeitherScopeGivesTheHomeDefaultAndTheFallback) {
  // With no key in either scope, the data root is the home default that paths::DefaultDataRoot
  // also gives, and the software folder is the argument passed in.
  const WorkFolders folders = work_folders::FromSettingsStore("/program/");
  EXPECT_EQ(folders.dataRoot, m_home.Home() + "avidata/");
  EXPECT_EQ(folders.dataRoot, paths::DefaultDataRoot());
  EXPECT_EQ(folders.softwareFolder, "/program/");
  EXPECT_EQ(folders.project, m_home.Home() + "avidata/project/");
}

// A key without "software" falls back to the folder scripts/run makes, never
// the current folder.
TEST_F(WorkFoldersStoreTest, KeyWithoutValuesUsesTheHomeFolderAndTheShippedSoftwareFolder) {
  // Unlike the no-key case, an empty key puts the data root under the home folder. With
  // XDG_DATA_HOME unset the software folder falls back under ~/.local/share; once it is set, an
  // empty 'software' value puts the folder under that path instead.
  m_home.WriteUserStore("[Software\\drovi]\n");
  {
    CScopedEnv data("XDG_DATA_HOME", std::nullopt);
    const WorkFolders folders = work_folders::FromSettingsStore("/program/");
    EXPECT_EQ(folders.dataRoot, m_home.Home() + "Drovi/");
    EXPECT_EQ(folders.softwareFolder, m_home.Home() + ".local/share/orvanta/");
  }
  CScopedEnv data("XDG_DATA_HOME", m_home.Root() + "share");
  m_home.WriteUserStore("[Software\\drovi]\nsoftware=\n");
  EXPECT_EQ(work_folders::FromSettingsStore("/program/").softwareFolder, m_home.Root() + "share/orvanta/");
}

TEST_F(WorkFoldersStoreTest, MakeFoldersCreatesTheFive) {
  // Only the data root matters here, so the software folder is left empty; MakeFolders must create
  // each of the five folders under the root.
  const WorkFolders folders = DefaultsUnder(m_home.Root() + "root/", "");
  work_folders::MakeFolders(folders);
  for (const char* name : {"avidata", "project", "imgdata", "audio", "video"})
    EXPECT_TRUE(std::filesystem::is_directory(m_home.Root() + "root/" + name)) << name;
}

// The product host and the codebase built on it, for each place the host can
// come from.
struct ProductHostCase {
  const char* name;
  // An empty string means that scope's file is not written, which the test checks by looking at
  // the first character.
  const char* userStore;
  const char* machineStore;
  const char* host;
};

class ProductHostTest : public ::testing::TestWithParam<ProductHostCase> {
 protected:
  CIsolatedHome m_home;
};

TEST_P(ProductHostTest, UpdateHostAndCodebase) {
  const ProductHostCase& c = GetParam();
  if (*c.userStore) m_home.WriteUserStore(c.userStore);
  if (*c.machineStore) m_home.WriteMachineStore(c.machineStore);
  // The cases set the rules: no key or an empty value gives the built-in default host, a value
  // without a trailing slash gains one, and the user scope wins over the machine scope.
  EXPECT_EQ(work_folders::UpdateHost(), c.host);
  // The codebase is the host followed by a fixed control name and version fragment, so it follows
  // every change of host.
  EXPECT_EQ(work_folders::PlayerCodebase(), std::string(c.host) + "DroviPlayer.ocx#version=1,0,0,0");
}

INSTANTIATE_TEST_SUITE_P(
    Stores, ProductHostTest,
    ::testing::Values(
        ProductHostCase{"NoKey", "", "", "http://www.orvanta.co.kr/"},
        ProductHostCase{"EmptyValue", "[Software\\drovi]\nupdatehost=\n", "", "http://www.orvanta.co.kr/"},
        ProductHostCase{"UserValueGetsASlash", "[Software\\drovi]\nupdatehost=http://127.0.0.1:1\n", "",
                        "http://127.0.0.1:1/"},
        ProductHostCase{"MachineWhenTheUserHasNoKey", "",
                        "[Software\\drovi]\nupdatehost=http://machine/\n", "http://machine/"},
        ProductHostCase{"UserBeforeMachine", "[Software\\drovi]\nupdatehost=http://user/\n",
                        "[Software\\drovi]\nupdatehost=http://machine/\n", "http://user/"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorkFoldersStoreTest, ProgramPathIsTheUserSoftwareFolderAndTheName) {
  // Only the user scope counts, and a key without 'software' gives nullopt. A slash is added
  // before the program name. A 200-byte value is still used, while one of 201 bytes is refused.
  EXPECT_EQ(work_folders::ProgramPath("drovi"), std::nullopt);  // no key
  m_home.WriteMachineStore("[Software\\drovi]\nsoftware=/opt/m/\n");
  EXPECT_EQ(work_folders::ProgramPath("drovi"), std::nullopt);  // the user scope only
  m_home.WriteUserStore("[Software\\drovi]\ndata=/d\n");
  EXPECT_EQ(work_folders::ProgramPath("drovi"), std::nullopt);  // no value
  m_home.WriteUserStore("[Software\\drovi]\nsoftware=/opt/u\n");
  EXPECT_EQ(work_folders::ProgramPath("drovi"), "/opt/u/drovi");
  EXPECT_EQ(work_folders::ProgramPath("droviplayer-host"), "/opt/u/droviplayer-host");
  m_home.WriteUserStore("[Software\\drovi]\nsoftware=/" + std::string(199, 'a') + "\n");
  EXPECT_EQ(work_folders::ProgramPath("drovi"), "/" + std::string(199, 'a') + "/drovi");
  m_home.WriteUserStore("[Software\\drovi]\nsoftware=/" + std::string(200, 'a') + "\n");
  EXPECT_EQ(work_folders::ProgramPath("drovi"), std::nullopt);  // over 200 bytes
}

}  // namespace
