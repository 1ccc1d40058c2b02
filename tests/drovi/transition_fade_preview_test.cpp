// The movie list's three small transition previews: the pictures they build
// tick by tick in each mode (ticked by hand, in single precision), and the
// window around them: its timer, its painting and its press.
#include "drovi/pages/movie_list/transition_preview_wnd.h"

#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "drovi/editing/dib_picture.h"
#include "media/dib_image.h"
#include "platform/user_messages.h"
#include "tests/support/event_loop.h"

namespace {

CTransitionPreviewPictures FlatPictures(uint8_t a, uint8_t b) {
  // Two uniform 24-bit pictures at preview size, one whose every byte is a and one whose every
  // byte is b.
  return {CDibImage(kTransitionPreviewWidth, kTransitionPreviewHeight, 24, a),
          CDibImage(kTransitionPreviewWidth, kTransitionPreviewHeight, 24, b)};
}

// The byte every pixel of the picture holds; -1 when they differ.
int FlatLevel(std::span<const uint8_t> picture) {
  // An empty picture also gives −1.
  if (picture.empty()) return -1;
  const uint8_t first = picture.front();
  // Rows are read through the view and only width × kDibPixelBytes bytes of each are compared, so
  // any padding at the end of a row is not checked.
  const ConstDibPicture view = ViewDibPicture(picture, kTransitionPreviewWidth, kTransitionPreviewHeight);
  for (int r = 0; r < view.height; ++r) {
    const uint8_t* row = view.Row(r);
    if (!std::all_of(row, row + view.width * kDibPixelBytes, [&](uint8_t byte) { return byte == first; })) return -1;
  }
  return first;
}

struct TickCase {
  const char* name;
  int mode;
  uint8_t a;
  uint8_t b;
  // Mode 1 repeats every 20 ticks: A falls to 0 by tick 11, B rises until tick 20, and tick 21
  // shows full A again. Mode 2 restarts after 25 ticks.
  std::vector<int> levels;  // after ticks 1 .. 30
};
void PrintTo(const TickCase& c, std::ostream* os) { *os << c.name; }

const TickCase kTickCases[] = {
    {"AlternateShowsBThenA", 0, 200, 100, {100, 200, 100, 200, 100, 200, 100, 200, 100, 200, 100, 200, 100, 200, 100,
                                           200, 100, 200, 100, 200, 100, 200, 100, 200, 100, 200, 100, 200, 100, 200}},
    {"FadeThroughDarkSameLevels", 1, 200, 200, {200, 180, 159, 139, 119, 99, 79, 59, 39, 19, 0,  20, 40, 60, 80,
                                                100, 120, 140, 160, 180, 200, 180, 159, 139, 119, 99, 79, 59, 39, 19}},
    // A darkens first, then B comes up from black, then A again at full.
    {"FadeThroughDarkAFirst", 1, 200, 100, {200, 180, 159, 139, 119, 99, 79, 59, 39, 19, 0,  10, 20, 30, 40,
                                            50,  60,  70,  80,  90,  200, 180, 159, 139, 119, 99, 79, 59, 39, 19}},
    // The two truncations take one off; after 25 steps f starts again at 1.
    {"DissolveSameLevels", 2, 200, 200, {200, 200, 199, 199, 199, 199, 199, 199, 199, 199, 199, 199, 199, 199, 199,
                                         199, 199, 199, 199, 199, 199, 199, 199, 199, 199, 200, 200, 199, 199, 199}},
    // Single-precision steps of 0.04 fall just short of whole levels.
    {"DissolveFromAToB", 2, 200, 0, {200, 192, 183, 175, 167, 159, 151, 143, 135, 127, 119, 111, 103, 95, 87,
                                     79,  71,  63,  55,  47,  39,  31,  23,  15,  7,   200, 192, 183, 175, 167}},
};

class TransitionFadePreviewTicks : public ::testing::TestWithParam<TickCase> {};

TEST_P(TransitionFadePreviewTicks, ThirtyTicksByHand) {
  const TickCase& c = GetParam();
  CTransitionFadePreview preview(c.mode, FlatPictures(c.a, c.b));
  // Before any tick the picture is A at full level.
  EXPECT_EQ(FlatLevel(preview.Picture()), c.a) << "A shows before the first tick";
  std::vector<int> levels;
  for (int tick = 0; tick < 30; ++tick) {
    preview.Tick();
    levels.push_back(FlatLevel(preview.Picture()));
  }
  EXPECT_EQ(levels, c.levels);
}

INSTANTIATE_TEST_SUITE_P(Modes, TransitionFadePreviewTicks, ::testing::ValuesIn(kTickCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TransitionFadePreview, StartBeginsAgainFromFullA) {
  CTransitionFadePreview preview(1, FlatPictures(200, 100));
  // After 13 ticks the preview is in its second phase, with B at 20, matching the thirteenth entry
  // of the FadeThroughDarkAFirst row.
  for (int tick = 0; tick < 13; ++tick) preview.Tick();
  EXPECT_FALSE(preview.Phase());
  EXPECT_EQ(FlatLevel(preview.Picture()), 20);
  // Start restores factor 1 and the first phase at once, so two ticks later the level is 180, just
  // as after ticks 1 and 2 of a fresh preview.
  preview.Start();
  EXPECT_EQ(preview.Factor(), 1.0f);
  EXPECT_TRUE(preview.Phase());
  EXPECT_EQ(FlatLevel(preview.Picture()), 200);
  preview.Tick();
  preview.Tick();
  EXPECT_EQ(FlatLevel(preview.Picture()), 180);
}

TEST(TransitionFadePreview, IntervalsAndModesOutOfRange) {
  // Mode 0 alternates once a second and the other two step every 200; mode 7 is out of range and
  // falls back to mode 0.
  EXPECT_EQ(CTransitionFadePreview::IntervalMs(0), 1000);
  EXPECT_EQ(CTransitionFadePreview::IntervalMs(1), 200);
  EXPECT_EQ(CTransitionFadePreview::IntervalMs(2), 200);
  const CTransitionFadePreview odd(7, FlatPictures(1, 2));
  EXPECT_EQ(odd.Mode(), 0);
}

TEST(TransitionFadePreview, BlankPicturesTickWithoutPixels) {
  for (int mode = 0; mode < CTransitionFadePreview::kModes; ++mode) {
    // With empty pictures every mode ticks without producing pixels, and the picture stays empty.
    CTransitionFadePreview preview(mode, CTransitionPreviewPictures());
    EXPECT_TRUE(preview.IsBlank());
    for (int tick = 0; tick < 30; ++tick) preview.Tick();
    EXPECT_TRUE(preview.Picture().empty()) << mode;
  }
}

// ---- The window -------------------------------------------------------------

// A parent page that records the user messages posted to it.
class CMessagePage : public QWidget {
 public:
  // The WParam of each kMsgTransitionClicked message, in the order the messages arrive.
  std::vector<std::intptr_t> clicked;

 protected:
  void customEvent(QEvent* event) override {
    if (event->type() != CUserMessageEvent::Type()) return;
    const auto* message = static_cast<CUserMessageEvent*>(event);
    if (message->Message() == kMsgTransitionClicked) clicked.push_back(message->WParam());
  }
};

TEST(FadePreviewWnd, IdsTextAndTimersPerMode) {
  CMessagePage page;
  for (int mode = 0; mode < 3; ++mode) {
    CFadePreviewWnd preview(mode, FlatPictures(200, 100), &page);
    // Each window's object name and Id are 500 plus its mode; the size is 146 by 96, and it is not
    // animating until SetAnimating.
    EXPECT_EQ(preview.objectName().toStdString(), std::to_string(500 + mode));
    EXPECT_EQ(preview.Id(), 500 + mode);
    EXPECT_EQ(preview.text().toStdString(), "nochange");
    EXPECT_EQ(preview.size(), QSize(146, 96));
    EXPECT_FALSE(preview.IsAnimating());
    preview.SetAnimating();
    EXPECT_TRUE(preview.IsAnimating());
    EXPECT_EQ(preview.IntervalMs(), mode == 0 ? 1000 : 200);
    preview.StopAnimating();
    EXPECT_FALSE(preview.IsAnimating());
  }
}

TEST(FadePreviewWnd, PaintsTheCurrentPicture) {
  CMessagePage page;
  CFadePreviewWnd preview(1, FlatPictures(200, 100), &page);
  page.show();
  // (73, 48) is the centre of the 146 by 96 window.
  auto shown = [&] { return preview.grab().toImage().pixel(73, 48); };
  EXPECT_EQ(shown(), qRgb(200, 200, 200));
  preview.Tick();
  preview.Tick();
  EXPECT_EQ(shown(), qRgb(180, 180, 180));
  for (int tick = 0; tick < 10; ++tick) preview.Tick();
  // Twelve ticks in all: the same level as the twelfth entry of FadeThroughDarkAFirst.
  EXPECT_EQ(shown(), qRgb(10, 10, 10)) << "B coming up";
}

TEST(FadePreviewWnd, TheTimerTicksOnTheUiThread) {
  CMessagePage page;
  CFadePreviewWnd preview(2, FlatPictures(200, 0), &page);
  preview.SetAnimating();
  // Only the window's timer running in the event loop can lower the factor. At 0.04 per step,
  // three ticks bring it to 0.88, below 0.9.
  ASSERT_TRUE(ProcessEventsUntil([&] { return preview.Preview().Factor() < 0.9f; }, 10000));
  EXPECT_LT(FlatLevel(preview.Preview().Picture()), 200);
  preview.StopAnimating();
  EXPECT_FALSE(preview.IsAnimating());
}

TEST(FadePreviewWnd, ALeftPressPostsItsModeToThePage) {
  for (const bool blank : {false, true}) {
    CMessagePage page;
    std::vector<CFadePreviewWnd*> previews;
    for (int mode = 0; mode < 3; ++mode)
      previews.push_back(new CFadePreviewWnd(mode, blank ? CTransitionPreviewPictures() : FlatPictures(9, 99), &page));
    page.show();
    // Left presses on all three, then a right press that must post nothing.
    for (CFadePreviewWnd* preview : previews) QTest::mousePress(preview, Qt::LeftButton, {}, QPoint(70, 40));
    QTest::mousePress(previews[1], Qt::RightButton, {}, QPoint(70, 40));
    // The messages are posted, so none has arrived before the event loop runs.
    EXPECT_TRUE(page.clicked.empty()) << "posted, not sent";
    ASSERT_TRUE(ProcessEventsUntil([&] { return page.clicked.size() >= 3; }, 5000));
    // One more pass of the event loop, so that an extra message would show up in the list as well.
    QCoreApplication::processEvents();
    // Each left press posts its own mode as WParam, with or without pictures.
    EXPECT_EQ(page.clicked, (std::vector<std::intptr_t>{0, 1, 2})) << (blank ? "blank" : "with pictures");
  }
}

}  // namespace
