/*
 * Tests that CDocumentImporter stops a converter that never exits, whether through its time limit,
 * Cancel, or the importer's destruction. Stopping must end both the converter process and the
 * child it started. The importer reports one outcome with no pages and leaves the temp folder
 * empty. The converter is a shell script that records the process ids of itself and its background
 * child, so the test can check both afterwards.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <sstream>

#include "drovi/whiteboard/document_importer.h"
#include "tests/drovi/whiteboard/document_import_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_for.h"

namespace {

using namespace std::chrono_literals;

// A converter that starts a child and then sleeps; both write their ids.
std::string WriteHangingConverter(const CTempDir& folder) {
  // The script starts a background sleep and stores its id in child.pid, then stores its own id in
  // parent.pid. The exec at the end replaces the shell with sleep under the same id. Ending only
  // the parent id would therefore leave the child running.
  const std::string script = folder.File("hanging-converter");
  WriteFileBytes(script, "#!/bin/sh\nsleep 300 &\necho $! > " + folder.File("child.pid") +
                             "\necho $$ > " + folder.File("parent.pid") + "\nexec sleep 300\n");
  ::chmod(script.c_str(), 0700);
  return script;
}

// pid stays 0 when the text holds no number yet, so a file not yet written reads as 0.
int ReadPid(const std::string& path) {
  std::istringstream text(ReadFileBytes(path));
  int pid = 0;
  text >> pid;
  return pid;
}

// Both files are written after the child has started, so both ids being present means the script
// is at or near its final exec.
bool BothWritten(const CTempDir& folder) {
  return ReadPid(folder.File("child.pid")) > 0 && ReadPid(folder.File("parent.pid")) > 0;
}

struct SEndCase {
  const char* what;
  std::chrono::milliseconds timeLimit;
  bool cancel;
  EImportStatus status;
  std::string message;
};

TEST(DocumentImporterThreads, EndsAHungConverterWithItsWholeGroup) {
  // The time-limit case uses 1.5 s and must fail with kTimeLimitText. The cancel case keeps the
  // full limit, so only Cancel can end it. Its empty message makes ends_with always true, so the
  // message is not checked there.
  const SEndCase cases[] = {
      {"time limit", 1500ms, false, EImportStatus::kFailed, kTimeLimitText},
      {"cancel", std::chrono::milliseconds(kImportTimeLimit), true, EImportStatus::kCancelled, ""},
  };
  for (const SEndCase& c : cases) {
    SCOPED_TRACE(c.what);
    CTempDir folder;
    CTempDir temp;
    WriteFileBytes(folder.File("lecture.docx"), "PK\x03\x04 stand-in");
    // The outcome is written in the callback and read by the test, so both sides lock this mutex.
    std::mutex mutex;
    std::optional<SDocumentImportOutcome> outcome;
    CDocumentImporter importer({WriteHangingConverter(folder), c.timeLimit, temp.Path()});
    importer.Start({folder.File("lecture.docx"), EPageFit::kDocumentWidth, false, false},
                   [&](SDocumentImportOutcome result) {
                     std::lock_guard lock(mutex);
                     outcome = std::move(result);
                   });
    // The test waits until both ids are written, so that ending the import is tested against a
    // converter and a child that really exist.
    ASSERT_TRUE(WaitFor([&] { return BothWritten(folder); }, 20s, "the converter started"));
    EXPECT_TRUE(importer.Running());
    if (c.cancel) importer.Cancel();
    ASSERT_TRUE(WaitFor([&] { return !importer.Running(); }, 20s, "the import ended"));
    // Join is called after Running turns false, before the outcome and the processes are
    // inspected.
    importer.Join();
    {
      std::lock_guard lock(mutex);
      ASSERT_TRUE(outcome);
      EXPECT_EQ(outcome->status, c.status);
      EXPECT_TRUE(outcome->pages.empty());
      EXPECT_TRUE(outcome->message.ends_with(c.message)) << outcome->message;
    }
    // Both the exec'ed parent and the background child must be gone, which shows the whole group
    // was ended.
    EXPECT_FALSE(ProcessRunning(ReadPid(folder.File("parent.pid"))));
    EXPECT_FALSE(ProcessRunning(ReadPid(folder.File("child.pid"))));
    EXPECT_TRUE(std::filesystem::is_empty(temp.Path()));
  }
}

// The importer is destroyed at the closing brace while the converter still sleeps. The callback
// must still run exactly once, with kCancelled. An atomic counter is used because the callback may
// run on the importer's thread.
TEST(DocumentImporterThreads, DestroyingTheImporterEndsTheConverter) {
  CTempDir folder;
  CTempDir temp;
  WriteFileBytes(folder.File("lecture.pptx"), "PK\x03\x04 stand-in");
  std::atomic<int> calls{0};
  {
    CDocumentImporter importer({WriteHangingConverter(folder), kImportTimeLimit, temp.Path()});
    importer.Start({folder.File("lecture.pptx"), EPageFit::kSlide, false, false},
                   [&](SDocumentImportOutcome result) {
                     EXPECT_EQ(result.status, EImportStatus::kCancelled);
                     ++calls;
                   });
    ASSERT_TRUE(WaitFor([&] { return BothWritten(folder); }, 20s, "the converter started"));
  }
  EXPECT_EQ(calls.load(), 1);
  EXPECT_FALSE(ProcessRunning(ReadPid(folder.File("parent.pid"))));
  EXPECT_FALSE(ProcessRunning(ReadPid(folder.File("child.pid"))));
  EXPECT_TRUE(std::filesystem::is_empty(temp.Path()));
}

}  // namespace
