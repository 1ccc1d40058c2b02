// The video thread records frames while the window edits the board.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "drovi/whiteboard/board_frame_producer.h"
#include "drovi/whiteboard/pen_shape.h"
#include "media/sami_reader.h"
#include "tests/drovi/whiteboard/board_frame_test_support.h"

namespace {

// One round of what a lecturer does: draw, type, insert, delete, switch
// pages, and what the lecture page does: movie frames, captions, camera.
void EditBoard(CBoardModel& model, const CSamiReader& subtitles, int round) {
  {
    // Shape edits on the current page happen under the model's lock, because the video thread
    // captures frames from the same model at the same time. The lock is released before the page,
    // scroll and media calls below.
    auto lock = model.Lock();
    CShapeList& page = model.CurrentPage();
    // Odd rounds add a pen stroke and even rounds a highlighter, at x = round % 600 (round 601
    // gives x 1). The cast relies on AddShape returning a CPenShape for both kinds.
    auto* stroke = static_cast<CPenShape*>(
        page.AddShape(round % 2 ? kShapePen : kShapeHighlighter, round % 600, 10, model.Style()));
    // x wraps at 640 and y runs from 0 to 398, so all 200 points stay within the 640 × 480 board.
    for (int i = 0; i < 200; ++i) stroke->AddPoint((round + i) % 640, i * 2);
    CShape* box = page.AddShape(kShapeEllipse, 10, 10, model.Style());
    // The width changes with round % 300, so the ellipse is different in nearly every round.
    box->SetRect(10, 10, 100 + round % 300, 200);
    model.Select(box);
    page.AddText(20, 300, 300, 360, "판서 " + std::to_string(round), model.Style());
    if (round % 5 == 0) page.AddBlankPicture(64, 48);
    // Every third round hides the shape the hit test returns at (50, 50), which lies inside the
    // ellipse's rectangle.
    if (round % 3 == 0) page.HitTest(50, 50)->SetHidden(true);
    if (round % 7 == 0) {
      // The selection is cleared before DeleteAll, so the model never holds a selected shape that
      // has been deleted.
      model.Select(nullptr);
      page.DeleteAll();
    }
  }
  if (round % 11 == 0) model.AddPage();
  if (round % 13 == 0) model.DeleteCurrentPage();
  // round % 3 can name a page that does not exist; SelectPage leaves the current index unchanged
  // in that case.
  if (round % 17 == 0) model.SelectPage(round % 3);
  model.SetScroll(round % 50, round % 30);

  // Odd rounds send a 320 × 240 movie frame and even rounds a 640 × 480 one, so the producer has
  // to scale both sizes into the fixed frame.
  const int width = round % 2 ? 320 : 640;
  const int height = round % 2 ? 240 : 480;
  const std::vector<uint8_t> movie = SolidPicture(width, height, QColor(round % 256, 0, 0));
  model.SetMovieFrame(width, height, movie.data(), movie.size());
  if (round % 4 == 0) model.ClearMovieFrame();
  model.SetSubtitles(round % 2 ? &subtitles : nullptr);
  const std::vector<uint8_t> camera = SolidPicture(160, 120, QColor(0, round % 256, 0));
  model.SetCameraPicture(160, 120, camera.data(), camera.size());
  // The camera is shown except on multiples of 3, the second flag is set on even rounds, and x =
  // round % 500 moves it across the board.
  model.SetCamera(round % 3 != 0, round % 2 == 0, QRect(round % 500, 300, 160, 120));
}

TEST(BoardFrameThreads, FramesAreRecordedWhileTheBoardChanges) {
  CSamiReader subtitles;
  subtitles.LoadText("<SYNC Start=0><P Class=KRCC>자막");
  subtitles.Seek(10);
  CBoardModel model;
  CBoardFrameProducer producer(model, std::make_unique<CSolidGrabber>(QColor(1, 2, 3)));
  std::atomic<bool> stop{false};
  std::atomic<int> frames{0};
  std::thread video([&] {
    while (!stop) {
      const std::vector<uint8_t>& frame = producer.CaptureFrame();
      // Every frame must be exactly kLectureFrameBytes long, whatever the movie size, camera or
      // capture mode.
      ASSERT_EQ(frame.size(), kLectureFrameBytes);
      ++frames;
    }
  });
  QImage screen;
  // A few seconds and at least 20 frames (sanitizers slow both threads down).
  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] { return std::chrono::steady_clock::now() - start; };
  int round = 0;
  // The loop runs for at least 3 s and until 20 frames exist, but never past 120 s.
  while ((elapsed() < std::chrono::seconds(3) || frames < 20) && elapsed() < std::chrono::seconds(120)) {
    EditBoard(model, subtitles, round);
    // Rounds with round % 9 from 0 to 3 run in capture mode (four of every nine); the others paint
    // the board itself.
    if (round % 9 == 0) producer.EnterCaptureMode(QRect(0, 0, 640, 480));
    if (round % 9 == 4) producer.LeaveCaptureMode();
    // The window's own rendering runs on this thread while the video thread keeps calling
    // CaptureFrame.
    producer.RenderBoard(screen);
    ++round;
    // The window waits for its next event between edits.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  stop = true;
  // The join comes before the checks so that frames holds its final count.
  video.join();
  model.SetSubtitles(nullptr);
  EXPECT_GE(frames.load(), 20);
  EXPECT_GT(round, 5);
}

}  // namespace
