/*
 * Tests the path helpers. They cover the private temporary folder taken from XDG_RUNTIME_DIR or
 * TMPDIR, the defaults under HOME, the running program's folder, splitting a path into folder,
 * name and extension, and making nested folders.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/paths.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

// Keeps only the permission bits; a failed stat is recorded as a test failure but still returns
// zero bits from the zeroed struct.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0);
  return info.st_mode & 0777;
}

TEST(TempFolder, IsPrivateUnderRuntimeDir) {
  CTempDir dir;
  CScopedEnv runtime("XDG_RUNTIME_DIR", dir.Path());
  const std::string folder = paths::TempFolder();
  EXPECT_EQ(folder, dir.Path() + "orvanta/");
  EXPECT_EQ(ModeOf(folder), 0700u);
  EXPECT_EQ(paths::TempFolder(), folder);  // the same folder each time
}

// Without XDG_RUNTIME_DIR the folder goes under TMPDIR, and its name gains a dash and the numeric
// user id.
TEST(TempFolder, FallsBackToTmpdirWithUserSuffix) {
  CTempDir dir;
  CScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
  CScopedEnv tmpdir("TMPDIR", dir.Path());
  const std::string folder = paths::TempFolder();
  EXPECT_EQ(folder, dir.Path() + "orvanta-" + std::to_string(::getuid()) + "/");
  EXPECT_EQ(ModeOf(folder), 0700u);
}

TEST(TempFolder, TightensLooseModeAndRefusesALink) {
  CTempDir dir;
  CScopedEnv runtime("XDG_RUNTIME_DIR", dir.Path());
  ASSERT_EQ(::mkdir(dir.File("orvanta").c_str(), 0777), 0);
  ::chmod(dir.File("orvanta").c_str(), 0777);
  EXPECT_EQ(paths::TempFolder(), dir.Path() + "orvanta/");
  EXPECT_EQ(ModeOf(dir.File("orvanta")), 0700u);

  CTempDir other;
  CScopedEnv runtime2("XDG_RUNTIME_DIR", other.Path());
  ASSERT_EQ(::symlink(dir.File("orvanta").c_str(), other.File("orvanta").c_str()), 0);
  EXPECT_EQ(paths::TempFolder(), "");  // a link could point anywhere
}

TEST(Paths, DefaultsLiveInTheHomeFolder) {
  CScopedEnv home("HOME", "/home/someone");
  EXPECT_EQ(paths::HomeFolder(), "/home/someone/");
  EXPECT_EQ(paths::DefaultDataRoot(), "/home/someone/avidata/");
}

TEST(Paths, ProgramFolderHoldsTheRunningProgram) {
  const std::string folder = paths::ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_TRUE(paths::FileExists(folder + "platform_tests"));
}

TEST(Paths, NamePartsTable) {
  struct Case { const char* path; const char* folder; const char* name; const char* extension; };
  // The extension is the text after the last dot of the file name, upper-cased; a dot in a folder
  // name does not count, and a path ending in a slash has no name and no extension.
  const Case cases[] = {
      {"/a/b/CLIP.Avi", "/a/b/", "CLIP.Avi", "AVI"},
      {"/a.dir/file", "/a.dir/", "file", ""},
      {"clip.mpeg", "", "clip.mpeg", "MPEG"},
      {"/x/y.tar.gz", "/x/", "y.tar.gz", "GZ"},
      {"/x/", "/x/", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(paths::FolderOf(c.path), c.folder);
    EXPECT_EQ(paths::FileNameOf(c.path), c.name);
    EXPECT_EQ(paths::UpperExtension(c.path), c.extension);
  }
}

TEST(Paths, MakeFolderCreatesParents) {
  CTempDir dir;
  EXPECT_TRUE(paths::MakeFolder(dir.File("a/b/c/")));
  EXPECT_TRUE(paths::MakeFolder(dir.File("a/b/c/")));  // already there
  EXPECT_EQ(paths::WithTrailingSlash("x"), "x/");
  EXPECT_EQ(paths::WithTrailingSlash("x/"), "x/");
}

}  // namespace
