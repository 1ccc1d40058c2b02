/*
 * Runs two checks over one writer row, each in a fresh CTempDir. The first arms the injected write
 * fault, runs the writer over an existing file, disarms the fault, and then compares the file's
 * bytes and the folder listing. The second runs the writer three times under umask 022: on a new
 * path, over a 0640 file, and through a relative symbolic link in a subfolder. It checks mode,
 * content and listing after each run. EndedProcessNumber gives a pid that has already been reaped.
 */
#include "tests/support/replaced_file_checks.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/atomic_file.h"
#include "tests/support/temp_dir.h"

namespace {

// Put in place before a writer runs, so a later comparison with it tells whether the writer
// touched the file.
constexpr const char* kEarlierBytes = "the earlier file, which must survive\n";

// Keeps only the permission bits (07777 drops the file type); a failing stat records a test
// failure and returns 0 from the zeroed struct.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

}  // namespace

// The child exits at once and waitpid reaps it, so the returned number names a process that is no
// longer running.
pid_t EndedProcessNumber() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

void ExpectFullDiskKeepsEarlierFile(const WriterRow& row) {
  SCOPED_TRACE(row.name);
  CTempDir folder;
  const std::string path = folder.File(row.fileName);
  WriteFileBytes(path, kEarlierBytes);
  // The fault is process-wide and affects every atomic write until it is reset, which is why it is
  // cleared right after the run and before any assertion.
  SetAtomicWriteFaultForTesting(row.failAfter);
  const WriterOutcome outcome = row.run(path);
  SetAtomicWriteFaultForTesting(std::nullopt);
  EXPECT_FALSE(outcome.ok) << "a full disk was reported as success";
  EXPECT_FALSE(outcome.message.empty()) << "the failure says nothing";
  EXPECT_EQ(ReadFileBytes(path), kEarlierBytes);
  std::vector<std::string> left = FilesIn(folder.Path());
  if (row.keepsWhatItRecorded) {
    const std::string name = row.fileName;
    // For example "movie.avi" gives the prefix "movie-녹화중-"; a name without a dot makes rfind
    // return npos, and substr keeps the whole name.
    const std::string kept = name.substr(0, name.rfind('.')) + "-녹화중-";
    // rfind(kept, 0) == 0 is a prefix test, so it matches any random suffix after the prefix.
    const auto recorded = std::find_if(left.begin(), left.end(),
                                       [&](const std::string& file) { return file.rfind(kept, 0) == 0; });
    ASSERT_NE(recorded, left.end()) << "the recording was not kept beside the earlier file";
    EXPECT_GT(std::filesystem::file_size(folder.File(*recorded)), 0u);
    // With the recording taken out, only the original file name may remain in the listing.
    left.erase(recorded);
  }
  EXPECT_EQ(left, std::vector<std::string>{row.fileName}) << "something was left beside it";
}

void ExpectReplacementRule(const WriterRow& row) {
  SCOPED_TRACE(row.name);
  // The scope restores the previous umask when the check returns, including on an ASSERT.
  const CUmaskScope umask(022);
  CTempDir folder;
  const std::string fresh = folder.File(row.fileName);
  WriterOutcome outcome = row.run(fresh);
  ASSERT_TRUE(outcome.ok) << outcome.message;
  EXPECT_EQ(ModeOf(fresh), 0644u) << "a new file";
  // Removed so the next run meets a file whose mode the test itself chose.
  std::filesystem::remove(fresh);

  WriteFileBytes(fresh, kEarlierBytes);
  ::chmod(fresh.c_str(), 0640);
  outcome = row.run(fresh);
  ASSERT_TRUE(outcome.ok) << outcome.message;
  EXPECT_NE(ReadFileBytes(fresh), kEarlierBytes);
  EXPECT_EQ(ModeOf(fresh), 0640u) << "a replaced file";

  // The link lives in a folder of its own and points at the file by a
  // relative name.
  std::filesystem::create_directory(folder.File("links"));
  const std::string link = folder.File("links/") + row.fileName;
  // "../name" is resolved from the links folder, so the link reaches the file in the parent
  // folder.
  std::filesystem::create_symlink(std::string("../") + row.fileName, link);
  WriteFileBytes(fresh, kEarlierBytes);
  outcome = row.run(link);
  ASSERT_TRUE(outcome.ok) << outcome.message;
  EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the link became a plain file";
  EXPECT_NE(ReadFileBytes(fresh), kEarlierBytes) << "the link's target was not written";
  EXPECT_EQ(FilesIn(folder.File("links")), std::vector<std::string>{row.fileName});
  std::vector<std::string> names{row.fileName, "links"};
  std::sort(names.begin(), names.end());
  // FilesIn returns sorted names, so the expected list is sorted too; any temporary left in the
  // top folder makes the lists differ.
  EXPECT_EQ(FilesIn(folder.Path()), names);
}
