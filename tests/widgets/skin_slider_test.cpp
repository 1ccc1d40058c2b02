/*
 * Tests a skin slider in both orientations. A press sets a value, and the owner is told the
 * reversed position, range minus value. The tests also cover where the thumb is drawn, arrow-key
 * steps, a display-only slider, and sliders whose length or range is not positive. SliderRig
 * builds the figures' slider: 80 pixels of travel from offset 37, with range 16, on a 132 × 16 or
 * 16 × 132 track. Each test reads Value(), GetPos(), the recorded messages and the thumb position
 * found in a screenshot.
 */
#include <gtest/gtest.h>

#include <QTest>

#include <ostream>
#include <string>
#include <vector>

#include "platform/user_messages.h"
#include "tests/support/image_search.h"
#include "tests/support/mouse_events.h"
#include "tests/support/user_message_recorder.h"
#include "widgets/skin_bitmaps.h"
#include "widgets/skin_slider.h"

namespace {

constexpr int kSliderId = 1007;
constexpr int kHorizontalTrack = 921;  // 132 × 16
constexpr int kVerticalTrack = 922;    // 16 × 132

// The slider of the figures: travel 80 pixels from 37, range 16, across the
// middle of its track.
struct SliderRig {
  explicit SliderRig(bool horizontal, int length = 80, int range = 16) : slider(kSliderId) {
    // The thumb origin (37, 4) or (4, 37) passed here is the same point ThumbAlong adds its offset
    // to.
    if (horizontal)
      slider.LoadBitmaps(&owner, kHorizontalTrack, 37, 4, length, range, 132, 16, true);
    else
      slider.LoadBitmaps(&owner, kVerticalTrack, 4, 37, length, range, 16, 132, false);
    slider.show();
  }
  // A press at a distance along the slider (x when horizontal, y when vertical).
  void PressAt(int along) {
    // The orientation is read from the widget's shape, 132 × 16 against 16 × 132, so this relies
    // on LoadBitmaps having sized the slider to its track.
    const bool horizontal = slider.width() > slider.height();
    // 8 is the middle across the 16-pixel track.
    QTest::mousePress(&slider, Qt::LeftButton, {}, horizontal ? QPoint(along, 8) : QPoint(8, along));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, horizontal ? QPoint(along, 8) : QPoint(8, along));
  }
  // Where the thumb is drawn, found in the slider's screenshot.
  std::vector<QPoint> Thumbs() {
    // FindImage returns every match, so comparing with a one-element vector also proves the thumb
    // is drawn exactly once.
    return FindImage(slider.grab().toImage(), SkinBitmap(CSkinSlider::kThumbId, QSize(8, 8)));
  }
  QPoint ThumbAlong(int offset) const {
    return slider.width() > slider.height() ? QPoint(37 + offset, 4) : QPoint(4, 37 + offset);
  }

  CUserMessageRecorder owner;
  CSkinSlider slider;
};

struct PressCase {
  const char* name;
  bool horizontal;
  int along;
  int value;
  int position;  // notified
};
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

// Worked case HorizontalMiddle: 77 − 37 = 40 of 80 pixels at range 16 gives value 40 × 16 / 80 =
// 8, notified as 16 − 8 = 8. Presses before the origin clamp to value 0, notified as 16, and
// presses past the end clamp to 16, notified as 0.
const PressCase kPressCases[] = {
    {"HorizontalMiddle", true, 77, 8, 8},
    {"HorizontalBeforeTheOrigin", true, 20, 0, 16},
    {"HorizontalPastTheEnd", true, 200, 16, 0},
    {"HorizontalAtTheOrigin", true, 37, 0, 16},
    {"VerticalMiddle", false, 77, 8, 8},
    {"VerticalBeforeTheOrigin", false, 20, 0, 16},
    {"VerticalPastTheEnd", false, 200, 16, 0},
};

class SkinSliderPressTest : public ::testing::TestWithParam<PressCase> {};

TEST_P(SkinSliderPressTest, SetsTheValueAndNotifiesThePosition) {
  const PressCase& c = GetParam();
  SliderRig rig(c.horizontal);
  rig.PressAt(c.along);
  EXPECT_EQ(rig.slider.Value(), c.value);
  EXPECT_EQ(rig.slider.GetPos(), c.position);
  EXPECT_EQ(rig.owner.Messages(), (std::vector<RecordedMessage>{{kMsgSliderPressed, kSliderId, c.position}}));
  // Each value step is length ÷ range = 80 / 16 = 5 pixels, so value 8 puts the thumb 40 pixels
  // along.
  EXPECT_EQ(rig.Thumbs(), std::vector<QPoint>{rig.ThumbAlong(c.value * 5)});
}

INSTANTIATE_TEST_SUITE_P(Cases, SkinSliderPressTest, ::testing::ValuesIn(kPressCases),
                         [](const auto& info) { return std::string(info.param.name); });

class SkinSliderTest : public ::testing::TestWithParam<bool> {};

// SetPos takes the reversed, notified form: position 16 is value 0 at the origin, and position 0
// is value 16 at the full 80 pixels.
TEST_P(SkinSliderTest, SetPosPlacesTheThumbFromTheFullRangeAtTheOrigin) {
  SliderRig rig(GetParam());
  rig.slider.SetPos(16);
  EXPECT_EQ(rig.Thumbs(), std::vector<QPoint>{rig.ThumbAlong(0)});
  rig.slider.SetPos(0);
  EXPECT_EQ(rig.Thumbs(), std::vector<QPoint>{rig.ThumbAlong(80)});
  EXPECT_EQ(rig.slider.GetPos(), 0);
  // Positions outside the range hold the thumb on the track.
  rig.slider.SetPos(-5);
  EXPECT_EQ(rig.slider.GetPos(), 0);
  rig.slider.SetPos(99);
  EXPECT_EQ(rig.slider.GetPos(), 16);
  EXPECT_TRUE(rig.owner.Messages().empty());
}

TEST_P(SkinSliderTest, DraggingMovesNothing) {
  SliderRig rig(GetParam());
  const bool horizontal = GetParam();
  QTest::mousePress(&rig.slider, Qt::LeftButton, {}, horizontal ? QPoint(57, 8) : QPoint(8, 57));
  // The press at 57 is 20 pixels along, value 4, and its notification is dropped so only the drag
  // and release are checked.
  rig.owner.Clear();
  SendMouseMove(&rig.slider, horizontal ? QPoint(107, 8) : QPoint(8, 107), Qt::LeftButton);
  QTest::mouseRelease(&rig.slider, Qt::LeftButton, {}, horizontal ? QPoint(107, 8) : QPoint(8, 107));
  // Still the press's value 4: neither the move to 107 nor the release there moved it.
  EXPECT_EQ(rig.slider.Value(), 4);
  EXPECT_TRUE(rig.owner.Messages().empty());
}

TEST_P(SkinSliderTest, ArrowKeysStepWithinTheRangeAndNotify) {
  SliderRig rig(GetParam());
  // Down raises the value by length ÷ range = 5 until the range stops it.
  std::vector<int> values;
  for (int i = 0; i < 5; ++i) {
    QTest::keyClick(&rig.slider, Qt::Key_Down);
    values.push_back(rig.slider.Value());
  }
  // 15 + 5 clamps to 16. The notified positions are 16 minus each new value, and the fifth key
  // changes nothing and sends nothing, so there are four messages for five keys.
  EXPECT_EQ(values, (std::vector<int>{5, 10, 15, 16, 16}));
  EXPECT_EQ(rig.owner.Messages(), (std::vector<RecordedMessage>{{kMsgSliderPressed, kSliderId, 11},
                                                                {kMsgSliderPressed, kSliderId, 6},
                                                                {kMsgSliderPressed, kSliderId, 1},
                                                                {kMsgSliderPressed, kSliderId, 0}}));
  EXPECT_EQ(rig.Thumbs(), std::vector<QPoint>{rig.ThumbAlong(80)});
  rig.owner.Clear();
  values.clear();
  for (int i = 0; i < 5; ++i) {
    QTest::keyClick(&rig.slider, Qt::Key_Up);
    values.push_back(rig.slider.Value());
  }
  // Up steps 16 down by 5 to 11, 6 and 1, then clamps at 0, again with four notifications.
  EXPECT_EQ(values, (std::vector<int>{11, 6, 1, 0, 0}));
  EXPECT_EQ(rig.owner.Messages().size(), 4u);
  EXPECT_EQ(rig.Thumbs(), std::vector<QPoint>{rig.ThumbAlong(0)});
}

TEST_P(SkinSliderTest, ADisplayOnlySliderIgnoresPressesAndKeys) {
  SliderRig rig(GetParam());
  rig.slider.SetPos(10);
  // Value 6 is shown but the slider now ignores input; the press at 117, the end of the track,
  // would otherwise give 16.
  rig.slider.SetDisabledFlag(true);
  rig.PressAt(117);
  QTest::keyClick(&rig.slider, Qt::Key_Down);
  QTest::keyClick(&rig.slider, Qt::Key_Up);
  EXPECT_EQ(rig.slider.GetPos(), 10);
  EXPECT_TRUE(rig.owner.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Orientations, SkinSliderTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Horizontal" : "Vertical"); });

struct InertCase {
  const char* name;
  int length;
  int range;
};
void PrintTo(const InertCase& c, std::ostream* os) { *os << c.name; }

// Each case has a length or range of zero or below, which leaves the slider unable to move off
// value 0.
const InertCase kInertCases[] = {
    {"RangeZero", 80, 0}, {"RangeNegative", 80, -3}, {"LengthZero", 0, 16}, {"LengthNegative", -80, 16}};

class SkinSliderInertTest : public ::testing::TestWithParam<InertCase> {};

TEST_P(SkinSliderInertTest, KeepsTheThumbAtTheOriginAndNeverNotifies) {
  const InertCase& c = GetParam();
  SliderRig rig(true, c.length, c.range);
  // In a working rig this press would set value 8.
  rig.PressAt(77);
  QTest::keyClick(&rig.slider, Qt::Key_Down);
  QTest::keyClick(&rig.slider, Qt::Key_Up);
  rig.slider.SetPos(3);
  EXPECT_EQ(rig.slider.Value(), 0);
  EXPECT_TRUE(rig.owner.Messages().empty());
  EXPECT_EQ(rig.Thumbs(), std::vector<QPoint>{rig.ThumbAlong(0)});
}

INSTANTIATE_TEST_SUITE_P(Cases, SkinSliderInertTest, ::testing::ValuesIn(kInertCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Length ÷ range is 80 / 160 = 0 in whole pixels, so the step is raised to 1; the notified
// position is 160 − 1 = 159.
TEST(SkinSlider, KeysStepAtLeastOneWhenTheRangeExceedsTheLength) {
  SliderRig rig(true, 80, 160);
  QTest::keyClick(&rig.slider, Qt::Key_Down);
  EXPECT_EQ(rig.slider.Value(), 1);
  EXPECT_EQ(rig.slider.GetPos(), 159);
}

TEST(SkinSlider, DroviTongsKeysStepRangeOverLengthAndClicksScaleAsBefore) {
  struct Case {
    int length;
    int range;
    int step;
  };
  // With kRangeOverLength the step is range ÷ length in whole values: 400 / 80 = 5, 40 / 80 = 0
  // raised to 1, 80 / 80 = 1, and 1000 / 80 = 12.
  const Case cases[] = {{80, 400, 5}, {80, 40, 1}, {80, 80, 1}, {80, 1000, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.range << " over " << c.length);
    SliderRig rig(true, c.length, c.range);
    rig.slider.SetKeyStep(ESliderKeyStep::kRangeOverLength);
    rig.slider.LoadBitmaps(&rig.owner, kHorizontalTrack, 37, 4, c.length, c.range, 132, 16, true);
    QTest::keyClick(&rig.slider, Qt::Key_Down);
    EXPECT_EQ(rig.slider.Value(), c.step);
    QTest::keyClick(&rig.slider, Qt::Key_Up);
    EXPECT_EQ(rig.slider.Value(), 0);
    // A press half way along still maps pixels onto the whole range, value range / 2, so the
    // notified position is range − range / 2, e.g. 1000 − 500 = 500.
    rig.PressAt(37 + c.length / 2);
    EXPECT_EQ(rig.slider.GetPos(), c.range - c.range / 2);
  }
}

}  // namespace
