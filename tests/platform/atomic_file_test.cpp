// Replacing a file whole: the new bytes arrive complete or not at all, the
// temporary file never stays behind, and the file is an ordinary one.
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/replaced_file_checks.h"
#include "tests/support/temp_dir.h"

namespace {

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

using namespace std::string_view_literals;

struct AtomicWriteCase {
  const char* name;
  const char* before;  // the target's bytes before, nullptr: no file
  std::string_view bytes;
};
void PrintTo(const AtomicWriteCase& c, std::ostream* os) { *os << c.name; }

const AtomicWriteCase kWrites[] = {
    {"NewFile", nullptr, "/home/user/avidata/movie.avi\n"},
    {"ReplacesALongerFile", "a much longer line that the new one does not cover\n", "short\n"},
    {"ReplacesAShorterFile", "x", "a line that is longer than the old file\n"},
    {"EmptyBytes", "old\n", ""},
    {"BinaryBytes", "old", "\0\1\2\n"sv},
};

class AtomicFileWrite : public ::testing::TestWithParam<AtomicWriteCase> {};

TEST_P(AtomicFileWrite, LeavesExactlyTheNewBytesAndNoTemporaryFile) {
  const AtomicWriteCase& c = GetParam();
  const CUmaskScope umask(022);
  CTempDir folder;
  const std::string path = folder.File("makemovie.tmp");
  if (c.before != nullptr) WriteFileBytes(path, c.before);
  const std::string bytes(c.bytes);

  ASSERT_TRUE(WriteFileAtomically(path, bytes));
  EXPECT_EQ(ReadFileBytes(path), bytes);
  EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"makemovie.tmp"});
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

INSTANTIATE_TEST_SUITE_P(Cases, AtomicFileWrite, ::testing::ValuesIn(kWrites),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AtomicFile, AFailedWriteKeepsTheTargetAndRemovesTheTemporaryFile) {
  CTempDir folder;
  // The target is a folder with something in it: the rename fails after the
  // bytes were written.
  const std::string target = folder.File("result");
  std::filesystem::create_directory(target);
  WriteFileBytes(target + "/inside", "kept");
  EXPECT_FALSE(WriteFileAtomically(target, "new bytes\n"));
  EXPECT_EQ(ReadFileBytes(target + "/inside"), "kept");
  EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"result"});
}

TEST(AtomicFile, AMissingFolderOrAFolderNameIsRefused) {
  CTempDir folder;
  EXPECT_FALSE(WriteFileAtomically(folder.File("missing/makemovie.tmp"), "x"));
  EXPECT_FALSE(WriteFileAtomically(folder.Path(), "x"));
  EXPECT_FALSE(WriteFileAtomically("", "x"));
  EXPECT_TRUE(FolderEntries(folder.Path()).empty());
}

// The settings, the class list and the hand-over files are saved through
// the one atomic writer.
TEST(AtomicFile, MeetsTheRuleOfEveryReplacedFile) {
  const WriterRow row{"settings save", "registry.conf", 10, [](const std::string& path) {
                        int error = 0;
                        const bool ok = WriteFileAtomically(path, "[Drovi]\nCamera=2\n", &error);
                        return WriterOutcome{ok, ok ? std::string() : std::strerror(error)};
                      }};
  ExpectFullDiskKeepsEarlierFile(row);
  ExpectReplacementRule(row);
}

TEST(AtomicFile, AReplacedFileKeepsAPrivateMode) {
  const CUmaskScope umask(022);
  CTempDir folder;
  const std::string path = folder.File("private.conf");
  WriteFileBytes(path, "secret\n");
  ::chmod(path.c_str(), 0600);
  ASSERT_TRUE(WriteFileAtomically(path, "still secret\n"));
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

// Only the superuser may give a file away; a user's own save keeps the
// group where the user belongs to it.
TEST(AtomicFile, AReplacedFileKeepsItsOwnerWhereTheSystemAllows) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs the superuser";
  CTempDir folder;
  const std::string path = folder.File("shared.conf");
  WriteFileBytes(path, "before\n");
  ASSERT_EQ(::chown(path.c_str(), 4321, 8765), 0);
  ::chmod(path.c_str(), 0664);
  ASSERT_TRUE(WriteFileAtomically(path, "after\n"));
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 4321u);
  EXPECT_EQ(info.st_gid, 8765u);
  EXPECT_EQ(info.st_mode & 07777, 0664u);
}

}  // namespace
