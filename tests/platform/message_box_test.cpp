/*
 * Tests message boxes through a recorder that replays scripted answers and logs each box's text,
 * title and style. It also checks that a worker thread can ask on the UI thread or post a box for
 * later, and that the desktop opener can be swapped out.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/desktop.h"
#include "platform/message_box.h"
#include "tests/support/event_loop.h"
#include "tests/support/message_box_recorder.h"

namespace {

TEST(MessageBox, AReplacedBoxRecordsItsTextAndAnswers) {
  CMessageBoxRecorder recorder({IDNO});
  EXPECT_EQ(ShowMessageBox("프로젝트 파일이 저장되지 않았습니다.\r\n저장할까요", kMessageTitle,
                           MB_YESNOCANCEL),
            IDNO);
  EXPECT_EQ(ShowMessageBox("두번째"), IDOK);  // script used up: the default answer
  const auto boxes = recorder.Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "프로젝트 파일이 저장되지 않았습니다.\r\n저장할까요");
  EXPECT_EQ(boxes[0].title, "Orvanta 메시지");
  EXPECT_EQ(boxes[0].style, MB_YESNOCANCEL);
  // The second box was shown without a title yet records the same one as kMessageTitle.
  EXPECT_EQ(boxes[1].title, "Orvanta 메시지");
}

// The default answer always declines: cancel where the box offers it, otherwise no, and OK only
// for a box that offers nothing else.
TEST(MessageBox, DefaultAnswersNeverAgreeToAnything) {
  EXPECT_EQ(DefaultMessageBoxAnswer(MB_OK | MB_ICONSTOP), IDOK);
  EXPECT_EQ(DefaultMessageBoxAnswer(MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(DefaultMessageBoxAnswer(MB_YESNOCANCEL), IDCANCEL);
  EXPECT_EQ(DefaultMessageBoxAnswer(MB_YESNO), IDNO);
}

TEST(MessageBox, AWorkerAsksOnTheUiThreadAndGetsTheAnswer) {
  CMessageBoxRecorder recorder({IDYES});
  std::atomic<int> answer{0};
  std::thread worker([&] { answer = ShowMessageBox("질문", kMessageTitle, MB_YESNO); });
  // Zero is no box answer, so it marks that the worker still waits; events must run on this thread
  // for its box to be answered.
  ASSERT_TRUE(ProcessEventsUntil([&] { return answer.load() != 0; }));
  worker.join();
  EXPECT_EQ(answer, IDYES);
}

TEST(MessageBox, PostedBoxesAreShownLaterOnTheUiThread) {
  CMessageBoxRecorder recorder;
  std::thread worker([] { PostMessageBox("녹화 종료 되었습니다. Error=0"); });
  worker.join();
  ASSERT_TRUE(ProcessEventsUntil([&] { return recorder.Boxes().size() == 1; }));
  EXPECT_EQ(recorder.Boxes()[0].text, "녹화 종료 되었습니다. Error=0");
}

TEST(Desktop, AReplacedOpenerSeesTheAddress) {
  std::vector<std::string> opened;
  auto previous = SetDesktopOpenHandler([&](const std::string& target) {
    opened.push_back(target);
    return true;
  });
  EXPECT_TRUE(OpenOnDesktop("http://127.0.0.1/index.htm"));
  // Restored before the asserts below, so a failed check cannot leave the test handler installed.
  SetDesktopOpenHandler(previous);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "http://127.0.0.1/index.htm");
}

}  // namespace
