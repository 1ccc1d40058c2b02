// The suite's temporary files: recognisable names that carry the process
// number, removed by a SIGTERM or SIGINT of their process, and after a kill
// removed at the next save in their folder, while a running process's
// temporaries and every file the suite cannot show it made stay.
#include "platform/temporary_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "tests/support/child_holding_temporary.h"
#include "tests/support/replaced_file_checks.h"
#include "tests/support/temp_dir.h"

namespace {

std::string TemporaryName(const std::string& name, pid_t pid, const char* letters = "Ab12Cd") {
  return "." + name + ".orvanta-" + std::to_string(pid) + "-" + letters;
}

TEST(TemporaryFiles, ANameIsTheSuitesOnlyWithItsMarkNumberAndSixLetters) {
  struct Case {
    const char* name;
    pid_t owner;
  };
  const Case cases[] = {
      {".movie.avi.orvanta-4242-Ab12Cd", 4242},
      {".a.b.orvanta-c.orvanta-7-zzzzzz", 7},
      {"movie.avi.orvanta-4242-Ab12Cd", -1},   // not hidden
      {"movie.avi.Ab12Cd", -1},                // mkstemp's old pattern
      {".movie.avi.orvanta-4242-Ab12C", -1},   // five letters
      {".movie.avi.orvanta-4242-Ab12Cd~", -1},
      {".movie.avi.orvanta--Ab12Cd", -1},
      {".movie.avi.orvanta-0-Ab12Cd", -1},
      {".movie.avi.orvanta-99999999999-Ab12Cd", -1},
      {".orvanta-4242-Ab12Cd", -1},            // no name before the mark
      {".movie.avi.orvanta-42x2-Ab12Cd", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(TemporaryOwner(c.name), c.owner) << c.name;
}

TEST(TemporaryFiles, AMadeTemporaryCarriesThisProcessAndFitsAFileName) {
  CTempDir folder;
  std::string korean;
  for (int i = 0; i < 84; ++i) korean += "가";  // 252 bytes, three to a character
  for (const std::string& name : {std::string("movie.avi"), std::string(250, 'x'), korean}) {
    std::string temp;
    const int fd = CreateTemporaryBeside(folder.File(name), temp, 0600);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    ::close(fd);
    EXPECT_EQ(temp.rfind(folder.Path(), 0), 0u);
    const std::string made = std::filesystem::path(temp).filename().string();
    EXPECT_EQ(TemporaryOwner(made), ::getpid()) << temp;
    EXPECT_TRUE(QString::fromUtf8(made.data(), static_cast<qsizetype>(made.size())).toUtf8().toStdString() == made)
        << "a character was split";
    RemoveTemporary(temp);
    EXPECT_FALSE(std::filesystem::exists(temp));
  }
}

TEST(TemporaryFiles, ASaveRemovesOnlyTheTemporariesOfEndedProcesses) {
  CTempDir folder;
  const pid_t ended = EndedProcessNumber();
  const pid_t running = ::getppid();
  const std::string gone = TemporaryName("report.txt", ended);
  const std::vector<std::string> kept = {
      TemporaryName("report.txt", running),                 // its process runs
      TemporaryName("other.txt", ::getpid(), "Zz99Zz"),     // this process's own
      "report.txt.Ab12Cd",                                  // not a name of the suite's
      "." + std::string("report.txt.orvanta-") + std::to_string(ended) + "-Ab12C",
      "report.txt.orvanta-" + std::to_string(ended) + "-Ab12Cd",
      TemporaryName("folder", ended),                        // a folder
      TemporaryName("link", ended),                          // a link
  };
  WriteFileBytes(folder.File(gone), "left by a kill");
  for (size_t i = 0; i + 2 < kept.size(); ++i) WriteFileBytes(folder.File(kept[i]), "keep");
  std::filesystem::create_directory(folder.File(kept[kept.size() - 2]));
  std::filesystem::create_symlink("report.txt", folder.File(kept.back()));

  ASSERT_TRUE(WriteFileAtomically(folder.File("report.txt"), "saved\n"));
  std::vector<std::string> expected = kept;
  expected.push_back("report.txt");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FilesIn(folder.Path()), expected);
}

// A child process holds a temporary of a save in progress; the signal ends
// it as the signal would, and takes the temporary with it.
TEST(TemporaryFiles, SigtermOrSigintOfAProcessHoldingATemporaryRemovesIt) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    CTempDir folder;
    const std::string document = folder.File("document.txt");
    WriteFileBytes(document, "earlier\n");
    pid_t child = 0;
    std::string temp;
    ASSERT_NO_FATAL_FAILURE(StartChildHoldingTemporary(
        [&document] {
          // Held until the signal ends the child.
          auto* file = new CReplacementFile;
          return file->Open(document) && file->Write("half of it", 10) ? file->TempPath() : std::string();
        },
        &child, &temp));
    EXPECT_TRUE(std::filesystem::exists(temp));
    ASSERT_NO_FATAL_FAILURE(SignalChildAndExpectItEndsByIt(child, signal));
    EXPECT_FALSE(std::filesystem::exists(temp));
    EXPECT_EQ(ReadFileBytes(document), "earlier\n");
    EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"document.txt"});
  }
}

}  // namespace
