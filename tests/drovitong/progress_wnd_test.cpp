// The progress window paints its bar from the job's counters (a total of 0
// draws none and divides nothing), closes by itself once the job finished,
// and Esc asks the job to stop.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include <atomic>

#include "drovitong/dialogs/progress_wnd.h"
#include "drovitong/timeline/colorref.h"
#include "tests/support/event_loop.h"

namespace {

class CCountedJob : public IProgressJob {
 public:
  CCountedJob(int done, int total) : done(done), total(total) {}
  int Done() const override { return done; }
  int Total() const override { return total; }
  bool Finished() const override { return finished; }
  void RequestStop() override { stopped = true; }

  std::atomic<int> done;
  std::atomic<int> total;
  std::atomic<bool> finished{false};
  std::atomic<bool> stopped{false};
};

// The x just right of the bar's last pixel on the bar's middle row, 5 when
// there is no bar.
int BarEnd(const QImage& picture) {
  const QRgb bar = FromColorRef(0xFFFF00).rgb();
  int end = 5;
  while (end < picture.width() && picture.pixel(end, 28) == bar) ++end;
  return end;
}

TEST(ProgressWnd, TheBarEndsWhereTheCountersSay) {
  struct Case {
    int done;
    int total;
    int end;
  };
  const Case cases[] = {{0, 10, 5}, {5, 10, 150}, {10, 10, 295}, {3, 0, 5}, {12, 10, 295}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.done << "/" << c.total);
    EXPECT_EQ(ProgressBarEnd(c.done, c.total), c.end);
    CCountedJob job(c.done, c.total);
    CProgressWnd window(job);
    EXPECT_EQ(window.size(), QSize(300, 60));
    const QImage picture = window.grab().toImage();
    EXPECT_EQ(BarEnd(picture), c.end);
    EXPECT_NE(picture.pixel(4, 28), FromColorRef(0xFFFF00).rgb());
  }
}

TEST(ProgressWnd, ClosesAcceptedWhenTheJobFinishesAndEscStopsIt) {
  CCountedJob running(1, 4);
  CProgressWnd window(running);
  window.show();
  running.done = 4;
  running.finished = true;
  EXPECT_TRUE(ProcessEventsUntil([&] { return !window.isVisible(); }));
  EXPECT_EQ(window.result(), QDialog::Accepted);
  EXPECT_FALSE(running.stopped);

  CCountedJob stopped(1, 4);
  CProgressWnd escaped(stopped);
  escaped.show();
  QTest::keyClick(&escaped, Qt::Key_Escape);
  EXPECT_TRUE(stopped.stopped);
  EXPECT_FALSE(escaped.isVisible());
  EXPECT_EQ(escaped.result(), QDialog::Rejected);
}

TEST(ProgressWnd, AModalWindowOverAJobThatAlreadyFinishedClosesAccepted) {
  CCountedJob done(4, 4);
  done.finished = true;
  CProgressWnd window(done);
  QTimer::singleShot(5000, &window, [&window] { window.done(-1); });  // a hang fails instead
  EXPECT_EQ(window.exec(), QDialog::Accepted);
  EXPECT_FALSE(done.stopped);
}

}  // namespace
