// The full-screen window on Qt's offscreen platform: placement over the
// control's screen, the picture in the fitted rectangle with black around
// it, every way of leaving, and the owner destroyed while it is shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

#include "droviplayer/full_screen_dlg.h"
#include "droviplayer/full_screen_fit.h"
#include "tests/support/event_loop.h"

namespace {

// Both colours have full alpha because pixel() on a Format_RGB32 image reads back as 0xFFRRGGBB,
// so the grabs below can be compared with these values exactly.
constexpr QRgb kTop = 0xFFC00000;     // the picture's upper half
constexpr QRgb kBottom = 0xFF0000C0;  // its lower half

// A 640 × 400 picture, red above and blue below, so the grab shows both
// where it lies and which way up.
QImage TwoColourPicture() {
  QImage picture(640, 400, QImage::Format_RGB32);
  QPainter painter(&picture);
  // Rows 0 to 199 are red and rows 200 to 399 are blue, so the colour at a point shows which half
  // of the picture lies there.
  painter.fillRect(0, 0, 640, 200, QColor::fromRgb(kTop));
  painter.fillRect(0, 200, 640, 200, QColor::fromRgb(kBottom));
  return picture;
}

// Each test gets a shown control that owns a window fitted to a 640 × 400 movie and already
// holding the two-colour picture; the window's leave callback only counts in m_leaves.
class FullScreenDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The control is 12 pixels taller than the movie, the same extra height the object tag gives
    // the control.
    m_control.resize(640, 412);
    m_control.show();
    m_window = std::make_unique<CFullScreenDlg>(&m_control, [this] { ++m_leaves; });
    m_window->Fit(640, 400);
    m_window->SetPicture(TwoColourPicture());
  }
  // Destroys the window while the control that owns it still exists; the owner test at the end
  // covers the opposite order.
  void TearDown() override { m_window.reset(); }

  // The geometry Enter must cover exactly: that of the screen the control lies on, not the one the
  // window happens to be on.
  QRect ScreenRect() const { return m_control.screen()->geometry(); }

  QWidget m_control;
  std::unique_ptr<CFullScreenDlg> m_window;
  int m_leaves = 0;
};

// Although the control is its parent, the window is a top-level window of its own, hidden until
// Enter. With WA_OpaquePaintEvent set it must paint every pixel itself, including the black around
// the picture.
TEST_F(FullScreenDlgTest, CreatedHiddenAndFramelessOnTop) {
  EXPECT_FALSE(m_window->IsShown());
  EXPECT_TRUE(m_window->isWindow());
  EXPECT_TRUE(m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(m_window->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(m_window->testAttribute(Qt::WA_OpaquePaintEvent));
}

TEST_F(FullScreenDlgTest, EnterCoversTheControlsScreenWithTheFocus) {
  m_window->Enter();
  EXPECT_TRUE(m_window->IsShown());
  EXPECT_EQ(m_window->geometry(), ScreenRect());
  // Focus arrives through the event loop on the offscreen platform, so the check spins events
  // until it comes rather than testing at once.
  EXPECT_TRUE(ProcessEventsUntil([&] { return QApplication::focusWidget() == m_window.get(); }))
      << "the window does not have the focus";
  const QRect screen = ScreenRect();
  // The expected rectangle comes from the same FitFullScreen, given the movie's size and the
  // screen's size, so FittedRect must use exactly that placement.
  const FullScreenRect fit = FitFullScreen(640, 400, screen.width(), screen.height());
  EXPECT_EQ(m_window->FittedRect(), QRect(fit.left, fit.top, fit.width, fit.height));
}

TEST_F(FullScreenDlgTest, PictureFillsTheFittedRectangleAndBlackTheRest) {
  m_window->Enter();
  const QRect fitted = m_window->FittedRect();
  // An empty fit would make every pixel probe below meaningless.
  ASSERT_FALSE(fitted.isEmpty());
  const QImage shot = m_window->grab().toImage();
  ASSERT_EQ(shot.size(), ScreenRect().size());
  const int midX = fitted.center().x();
  EXPECT_EQ(shot.pixel(midX, fitted.top() + 2), kTop);
  EXPECT_EQ(shot.pixel(fitted.left() + 2, fitted.top() + fitted.height() / 4), kTop);
  EXPECT_EQ(shot.pixel(fitted.right() - 2, fitted.bottom() - 2), kBottom);
  // Black outside, on every side the fit leaves room.
  for (const QPoint& p : {QPoint(0, 0), QPoint(shot.width() - 1, shot.height() - 1), QPoint(midX, fitted.top() - 1),
                          QPoint(midX, fitted.bottom() + 1), QPoint(fitted.left() - 1, fitted.center().y()),
                          QPoint(fitted.right() + 1, fitted.center().y())}) {
    // Probes that fall off the image or inside the picture are skipped. For a 640 × 400 movie on
    // 1024 × 768 the fit is 0, 64, 1024, 640: left − 1 is −1 and is skipped, while top − 1 is row
    // 63, in the black band.
    if (!shot.rect().contains(p) || fitted.contains(p)) continue;
    EXPECT_EQ(shot.pixel(p), 0xFF000000u) << p.x() << "," << p.y();
  }
  // A new picture replaces the old one.
  QImage green(640, 400, QImage::Format_RGB32);
  green.fill(Qt::green);
  m_window->SetPicture(green);
  // The new picture appears while the window stays shown, without leaving and entering again.
  EXPECT_EQ(m_window->grab().toImage().pixel(fitted.center()), QColor(Qt::green).rgb());
}

// Counts the paint events a widget receives.
class CPaintCounter : public QObject {
 public:
  int paints = 0;
  // Returns false so that the window still receives and handles every paint it is sent.
  bool eventFilter(QObject*, QEvent* event) override {
    paints += event->type() == QEvent::Paint;
    return false;
  }
};

TEST_F(FullScreenDlgTest, EachNewPictureRepaintsWhileShown) {
  CPaintCounter counter;
  m_window->installEventFilter(&counter);
  // While the window is hidden, a new picture must not cause a paint.
  m_window->SetPicture(TwoColourPicture());  // hidden: nothing to paint
  // Flushes any update SetPicture may have queued, so a paint it caused would be counted before
  // the check.
  QApplication::processEvents();
  EXPECT_EQ(counter.paints, 0);
  m_window->Enter();
  // Waits for the first paint after Enter, so the loop below counts only paints caused by new
  // pictures.
  ASSERT_TRUE(ProcessEventsUntil([&] { return counter.paints > 0; }));
  for (int i = 0; i < 3; ++i) {
    const int before = counter.paints;
    m_window->SetPicture(TwoColourPicture());
    // At least one more paint is required for each picture; several are allowed.
    EXPECT_TRUE(ProcessEventsUntil([&] { return counter.paints > before; })) << "picture " << i;
  }
}

TEST_F(FullScreenDlgTest, WithoutAPictureAllIsBlack) {
  // This window gets neither Fit nor SetPicture, yet Enter must still paint the whole screen
  // black.
  CFullScreenDlg bare(&m_control, [] {});
  bare.Enter();
  const QImage shot = bare.grab().toImage();
  EXPECT_EQ(shot.pixel(0, 0), 0xFF000000u);
  EXPECT_EQ(shot.pixel(shot.width() / 2, shot.height() / 2), 0xFF000000u);
}

struct LeaveCase {
  const char* name;
  std::function<void(CFullScreenDlg&)> act;
};

TEST_F(FullScreenDlgTest, EveryWayOfLeavingHidesAndTellsTheControl) {
  // Any key ends full-screen: Escape, Return, a letter and an Alt combination alike. So do the
  // left and right buttons, a close event and the control's own Leave.
  const LeaveCase cases[] = {
      {"Escape", [](CFullScreenDlg& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
      {"Enter", [](CFullScreenDlg& w) { QTest::keyClick(&w, Qt::Key_Return); }},
      {"a letter", [](CFullScreenDlg& w) { QTest::keyClick(&w, Qt::Key_A); }},
      {"a system key", [](CFullScreenDlg& w) { QTest::keyClick(&w, Qt::Key_F, Qt::AltModifier); }},
      {"left button", [](CFullScreenDlg& w) { QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(5, 5)); }},
      {"right button", [](CFullScreenDlg& w) { QTest::mouseClick(&w, Qt::RightButton, {}, QPoint(300, 300)); }},
      {"closing", [](CFullScreenDlg& w) {
         QCloseEvent close;
         // sendEvent delivers the close event at once, so IsShown can be checked right after the
         // action returns.
         QApplication::sendEvent(&w, &close);
       }},
      {"the control", [](CFullScreenDlg& w) { w.Leave(); }},
  };
  // The same window is entered again for each case, so every way of leaving must also leave it
  // able to enter again.
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset for each case, so each way of leaving must report exactly one leave.
    m_leaves = 0;
    m_window->Enter();
    ASSERT_TRUE(m_window->IsShown());
    c.act(*m_window);
    EXPECT_FALSE(m_window->IsShown());
    EXPECT_EQ(m_leaves, 1);
  }
}

TEST_F(FullScreenDlgTest, MiddleButtonAndLeavingTwiceDoNothingMore) {
  m_window->Enter();
  // The middle button is not a way of leaving: the window stays shown and nothing is reported.
  QTest::mouseClick(m_window.get(), Qt::MiddleButton, {}, QPoint(5, 5));
  EXPECT_TRUE(m_window->IsShown());
  EXPECT_EQ(m_leaves, 0);
  m_window->Leave();
  // A second Leave while the window is hidden must not report again.
  m_window->Leave();
  EXPECT_EQ(m_leaves, 1);
}

// The callback calls Leave on the window that is leaving; a single call shows that this inner
// Leave neither calls back nor loops.
TEST_F(FullScreenDlgTest, LeaveFromTheCallbackDoesNotRecurse) {
  int calls = 0;
  CFullScreenDlg* self = nullptr;
  CFullScreenDlg window(&m_control, [&] {
    ++calls;
    self->Leave();
  });
  // Set after construction because the window needs the lambda before it exists; the lambda only
  // reads self once Escape is pressed.
  self = &window;
  window.Enter();
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_EQ(calls, 1);
}

TEST(FullScreenDlgOwnerTest, DestroyingTheControlWhileShownIsClean) {
  // Made on the heap and outside the fixture, because deleting it while the window is shown is
  // what this test does.
  auto* control = new QWidget;
  control->resize(320, 252);
  control->show();
  int leaves = 0;
  // A QPointer becomes null when its object is destroyed, which shows whether the window goes with
  // its owner.
  QPointer<CFullScreenDlg> window = new CFullScreenDlg(control, [&] { ++leaves; });
  window->Fit(320, 240);
  window->SetPicture(TwoColourPicture());
  window->Enter();
  // Lets the window actually show and paint before its owner is deleted.
  QApplication::processEvents();
  delete control;
  EXPECT_TRUE(window.isNull());
  // Destroying the owner is not a leave, so the callback, which refers to a local of this test, is
  // never called.
  EXPECT_EQ(leaves, 0);
  // Delivers any events the deletion queued while the test is still running.
  QApplication::processEvents();
}

}  // namespace
