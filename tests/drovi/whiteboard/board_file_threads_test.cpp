// Saving the board while the lecture's video thread records it and the
// lecturer draws on it: the bytes are built under the model's lock, so no
// side sees another's half-done work.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "drovi/whiteboard/board_file.h"
#include "drovi/whiteboard/board_frame_producer.h"
#include "tests/drovi/whiteboard/board_file_test_support.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_for.h"

namespace {

TEST(BoardFileThreads, SavesWhileTheVideoThreadCapturesFrames) {
  CTempDir folder;
  CMessageBoxRecorder boxes;
  CBoardModel model;
  FillSampleBoard(model);
  CBoardFrameProducer producer(model, nullptr);
  std::atomic<int> frames{0};
  std::jthread video([&](std::stop_token stop) {
    while (!stop.stop_requested()) {
      producer.CaptureFrame();
      ++frames;
    }
  });
  // The window's side: strokes drawn and pages cleared, under the lock.
  std::atomic<int> edits{0};
  std::jthread lecturer([&](std::stop_token stop) {
    for (int round = 0; !stop.stop_requested(); ++round) {
      auto lock = model.Lock();
      CShapeList& page = model.CurrentPage();
      auto* stroke = static_cast<CPenShape*>(page.AddShape(kShapePen, round % 600, 40, model.Style()));
      for (int i = 0; i < 50; ++i) stroke->AddPoint((round + i) % 640, i * 3);
      if (page.Count() > 40) page.DeleteAll();
      ++edits;
    }
  });
  ASSERT_TRUE(WaitFor([&] { return frames > 0 && edits > 0; }, std::chrono::seconds(20), "a frame and an edit"));

  const std::string path = folder.File("board.qmr");
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  int saves = 0;
  while (std::chrono::steady_clock::now() < end) {
    ASSERT_TRUE(SaveBoardFile(model, path));
    // Switching pages makes the video thread draw the other page's pictures.
    model.SelectPage(saves % 2);
    ++saves;
  }
  const int framesWhileSaving = frames;
  lecturer.request_stop();
  lecturer.join();
  video.request_stop();
  video.join();

  EXPECT_GT(saves, 1);
  EXPECT_GT(framesWhileSaving, 1);
  EXPECT_TRUE(boxes.Boxes().empty());
  CBoardModel reopened;
  ASSERT_TRUE(LoadBoardFile(reopened, path));
  EXPECT_EQ(reopened.PageCount(), 3);
}

}  // namespace
