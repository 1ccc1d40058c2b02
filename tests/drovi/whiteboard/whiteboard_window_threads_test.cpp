// The lecture's video thread records the board while the lecturer draws: a
// run of mouse strokes, boxes, texts, pictures and page adds and deletes on
// the real window while another thread calls CaptureFrame without pause.
// Run under both sanitizers; a report or a crash fails it.
#include "drovi/pages/whiteboard/whiteboard_dlg.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <atomic>
#include <thread>

#include "tests/support/wait_for.h"

namespace {

TEST(WhiteboardWindowThreads, DrawingWhileTheVideoThreadCapturesFrames) {
  CWhiteboardDlg board;
  board.show();
  std::atomic<bool> stop{false};
  std::atomic<int> frames{0};
  std::thread video([&] {
    while (!stop) {
      if (board.CaptureFrame().size() == kLectureFrameBytes) ++frames;
    }
  });
  const QPoint top(0, board.BoardTop());
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::green);
  const uint32_t tools[] = {kShapePen, kShapeBox, kShapeHighlighter, kShapeEllipse, kShapeLine};
  for (int round = 0; round < 6; ++round) {
    for (const uint32_t tool : tools) {
      board.ChooseTool(tool);
      const QPoint from = top + QPoint(20 + round * 10, 20 + round * 5);
      QTest::mousePress(&board, Qt::LeftButton, {}, from);
      for (int step = 1; step <= 8; ++step) QTest::mouseMove(&board, from + QPoint(step * 9, step * 6));
      QTest::mouseRelease(&board, Qt::LeftButton, {}, from + QPoint(72, 48));
    }
    {
      auto lock = board.Model().Lock();
      board.Model().CurrentPage().AddText(10, 10, 90, 40, "가나다", board.Model().Style());
    }
    board.AddPicturePage(picture);
    board.AddPage();
    if (round % 2 == 1) board.DeletePage();
    board.SelectPage(round % board.PageCount());
  }
  ASSERT_TRUE(WaitFor([&] { return frames.load() > 0; }, std::chrono::seconds(20), "a recorded frame"));
  stop = true;
  video.join();
  EXPECT_GT(board.PageCount(), 1);
}

}  // namespace
