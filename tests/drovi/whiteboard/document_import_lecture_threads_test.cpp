// A document opened on the board while a lecture is recorded from it: the
// converter and the page pictures are made on the import's worker while the
// lecture's video thread goes on taking the board's frames; the pages arrive
// together and the recording ends without an error. Run under both
// sanitizers; a report or a crash fails it.
#include <gtest/gtest.h>

#include <QTabBar>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "drovi/recording/board_lecture_frame_source.h"
#include "drovi/recording/lecture_recorder.h"
#include "drovi/pages/whiteboard/whiteboard_dlg.h"
#include "tests/drovi/whiteboard/document_import_board_support.h"
#include "tests/drovi/whiteboard/document_import_fixtures.h"
#include "tests/support/lecture_recorder_fakes.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_for.h"

namespace {

using namespace std::chrono_literals;

// The board's frames, counted: all of them, and those taken while the test
// says an import runs.
class CCountingFrameSource : public ILectureFrameSource {
 public:
  explicit CCountingFrameSource(ILectureFrameSource& source) : m_source(source) {}

  std::span<const std::uint8_t> CaptureFrame() override {
    const std::span<const std::uint8_t> frame = m_source.CaptureFrame();
    if (frame.size() == kLectureFrameBytes) {
      ++frames;
      if (importing) ++framesWhileImporting;
    }
    return frame;
  }

  std::atomic<bool> importing{false};
  std::atomic<int> frames{0};
  std::atomic<int> framesWhileImporting{0};

 private:
  ILectureFrameSource& m_source;
};

TEST(DocumentImportLectureThreads, RecordingGoesOnWhileADocumentIsImported) {
  const std::string document = DocumentFixture("three.docx");
  ASSERT_FALSE(document.empty()) << "the converter made no three.docx";
  CTestWatchdog watchdog("an import during a lecture", 180s);
  CMessageBoxRecorder boxes;
  CTempDir temp;
  CInstalledDocumentImport import(temp.Path());
  CWhiteboardDlg board;
  board.show();
  CBoardLectureFrameSource boardFrames(board.Producer());
  CCountingFrameSource source(boardFrames);

  auto file = std::make_shared<CMemoryAviSink::State>();
  CLectureRecorder::Parts parts;
  parts.codecs = LectureStandInCodecs();
  parts.openSink = [file](const std::string&) { return std::unique_ptr<IAviFileSink>(new CMemoryAviSink(file)); };
  parts.makeMusicPlayer = [] {
    return std::unique_ptr<ILectureMusicPlayer>(
        new CLoggingMusicPlayer(std::make_shared<std::vector<std::string>>()));
  };
  CLectureRecorder engine(std::move(parts));
  engine.SetFrameSource(&source);
  engine.SetFrameSize(kLectureFrameWidth, kLectureFrameHeight);
  engine.SetFileName("lecture.avi");
  ASSERT_TRUE(engine.OpenOutput()) << engine.ErrorText();
  board.StartRecording();
  ASSERT_TRUE(engine.Start());
  ASSERT_TRUE(WaitFor([&] { return source.frames.load() > 0; }, 20s, "the lecture's first frame"));

  source.importing = true;
  const bool opened = board.OpenFile(document);
  source.importing = false;
  const int framesAfterImport = source.frames;
  ASSERT_TRUE(WaitFor([&] { return source.frames.load() > framesAfterImport; }, 20s,
                      "a frame after the import"));
  engine.Stop();

  EXPECT_TRUE(opened);
  EXPECT_EQ(board.PageCount(), 4);
  EXPECT_EQ(board.Tabs()->currentIndex(), 1);
  // The conversion takes seconds; the video thread kept taking frames then.
  EXPECT_GT(source.framesWhileImporting.load(), 5);
  EXPECT_EQ(engine.ErrorNumber(), CLectureRecorder::kErrorNone) << engine.ErrorText();
  EXPECT_EQ(engine.Counters().wrongSizeFrames, 0);
}

}  // namespace
