// The document's open and save through .qtd files: a saved project opens
// again whole; a damaged or missing file shows the box and the open
// document keeps its path, flag, objects and slots; a failed save shows the
// box, keeps the modified flag and the old file.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "drovitong/document/qtd_file.h"
#include "drovitong/drovitong_doc.h"
#include "tests/drovitong/tong_stand_in_objects.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_dir.h"

namespace {

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string, so a
// comparison with the old contents fails rather than throws.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream creates or truncates the file, and it is flushed and closed at the end of
// this statement, so the bytes are on disk before the next line runs.
void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Each test starts from one picture and one audio object over 50 slots, so counts of 2 objects and
// 50 slots mark a document left untouched.
class DocumentFileTest : public ::testing::Test {
 protected:
  // m_startup is declared before m_doc, so it already holds 1 when it is handed to the document's
  // constructor; swapping the two members would hand it over before it is set.
  DocumentFileTest() : m_doc(m_startup) {
    m_doc.SetObjectMaker([](std::int32_t kind) -> std::unique_ptr<CTimelineObject> {
      if (kind < 1 || kind > 4) return nullptr;
      return std::make_unique<CStandInObject>(kind);
    });
    TongProjectSettings settings;
    settings.length = 8;  // 50 slots
    m_doc.Project().SetUp(settings);
    m_doc.Project().AddPicture(StandIn(kTimelinePicture, "그림"));
    m_doc.Project().AddAudio(StandIn(kTimelineAudio, "소리"), 2);
  }

  std::string Path(const char* name) const { return m_dir.Path() + "/" + name; }

  int m_startup = 1;
  CDroviTongDoc m_doc;
  CTempDir m_dir;
};

// Round trip: the second document's own save must reproduce the first file byte for byte, so
// anything the writer stores but the reader drops shows as a difference.
TEST_F(DocumentFileTest, SavedProjectOpensAgainWhole) {
  CMessageBoxRecorder boxes;
  // The flag is set first so that the save clearing it can be seen.
  m_doc.SetModified(true);
  const std::string path = Path("프로젝트.qtd");
  ASSERT_TRUE(m_doc.OnSaveDocument(path));
  EXPECT_FALSE(m_doc.IsModified());
  const std::string saved = ReadAll(path);

  int startup = 0;
  CDroviTongDoc other(startup);
  // This maker accepts every kind, so the open cannot fail for want of an object.
  other.SetObjectMaker([](std::int32_t kind) { return std::make_unique<CStandInObject>(kind); });
  ASSERT_TRUE(other.OnOpenDocument(path));
  EXPECT_EQ(other.PathName(), path);
  EXPECT_EQ(other.Project().ObjectCount(), 2);
  EXPECT_EQ(other.Project().SlotCount(), 50);
  EXPECT_EQ(other.Project().Objects()[0]->Name(), "그림");
  ASSERT_TRUE(other.OnSaveDocument(Path("again.qtd")));
  EXPECT_EQ(ReadAll(Path("again.qtd")), saved);
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(DocumentFileTest, DamagedFileLeavesTheOpenDocumentAsItWas) {
  const std::string good = Path("good.qtd");
  ASSERT_TRUE(m_doc.OnSaveDocument(good));
  const std::string bytes = ReadAll(good);
  // Path and flag are set to known values so that a failed open touching either one is caught.
  m_doc.SetPathName(good);
  m_doc.SetModified(true);
  struct Case {
    const char* what;
    std::string bytes;
    bool exists;
  };
  // There are four ways to fail: no file, zero bytes, the good file less its last seven bytes, and
  // a foreign header.
  const Case cases[] = {
      {"missing", "", false},
      {"empty", "", true},
      {"cut in the slots", bytes.substr(0, bytes.size() - 7), true},
      {"another file", "RIFF not a document", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Path("damaged.qtd");
    // Removes what the previous case wrote, so the missing case really finds no file; the other
    // cases overwrite it anyway.
    std::remove(path.c_str());
    if (c.exists) WriteAll(path, c.bytes);
    // A fresh recorder for each case, so each case must raise exactly one box of its own.
    CMessageBoxRecorder boxes;
    EXPECT_FALSE(m_doc.OnOpenDocument(path));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text,
              path + " 파일을 열 수 없습니다. DroviTong 문서가 아니거나 손상된 파일입니다.");
    EXPECT_EQ(m_doc.PathName(), good);
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_doc.Project().ObjectCount(), 2);
    EXPECT_EQ(m_doc.Project().SlotCount(), 50);
  }
}

// Neither failing target is keep.qtd: one is a folder, and the other lies in a folder that does
// not exist; each must give its own box.
TEST_F(DocumentFileTest, FailedSaveKeepsTheFlagAndTheOldFile) {
  const std::string path = Path("keep.qtd");
  WriteAll(path, "old bytes");
  m_doc.SetModified(true);
  CMessageBoxRecorder boxes;
  // A folder where the file should be: the rename over it fails.
  const std::string folder = Path("folder.qtd");
  // The shell command wraps the path in single quotes, so it relies on the temp path holding none.
  ASSERT_EQ(std::system(("mkdir '" + folder + "'").c_str()), 0);
  EXPECT_FALSE(m_doc.OnSaveDocument(folder));
  EXPECT_FALSE(m_doc.OnSaveDocument(Path("missing/x.qtd")));
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(boxes.Boxes()[0].text, folder + " 파일을 저장할 수 없습니다.");
  EXPECT_TRUE(m_doc.IsModified());
  EXPECT_EQ(ReadAll(path), "old bytes");
}

TEST_F(DocumentFileTest, ASaveKilledMidWriteLeavesTheOldFileWhole) {
  const std::string path = Path("killed.qtd");
  WriteAll(path, "the old document");
  TongProjectSettings settings;
  settings.length = 400;  // 2500 slots, ten times the size limit below
  m_doc.Project().SetUp(settings);
  m_doc.SetModified(true);

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The file-size limit stops the save's write part of the way in; its
    // signal, left to its default, ends the process there, in the middle of
    // the save (a handler could run late: ThreadSanitizer defers them).
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // A zero core limit keeps the signalled child from leaving a core file.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    std::signal(SIGXFSZ, SIG_DFL);
    // Catches any box the save raises in the child.
    CMessageBoxRecorder quiet;
    // The result is ignored; reaching _exit(0) means the write stayed under 4096 bytes, and the
    // check in the parent then fails.
    m_doc.OnSaveDocument(path);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Only a death by SIGXFSZ proves the save was cut off mid-write; a normal exit or another signal
  // fails here and prints the raw status.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the save was not killed: " << status;
  const std::string after = ReadAll(path);
  // The old bytes survive only if the interrupted save wrote somewhere other than the target path.
  EXPECT_TRUE(after == "the old document") << "the file now has " << after.size() << " bytes";
}

TEST_F(DocumentFileTest, AReadOnlyFolderGivesTheBoxAndKeepsTheFlag) {
  // Root bypasses permission bits, so the save would succeed and the test would prove nothing.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  const std::string folder = Path("locked");
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  const std::string path = folder + "/locked.qtd";
  WriteAll(path, "old bytes");
  // Mode 0500 still allows reading and entering the folder but refuses creating, renaming or
  // removing entries in it.
  ASSERT_EQ(::chmod(folder.c_str(), 0500), 0);
  m_doc.SetModified(true);
  CMessageBoxRecorder boxes;
  EXPECT_FALSE(m_doc.OnSaveDocument(path));
  ::chmod(folder.c_str(), 0700);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, path + " 파일을 저장할 수 없습니다.");
  EXPECT_TRUE(m_doc.IsModified());
  EXPECT_EQ(ReadAll(path), "old bytes");
}

}  // namespace
