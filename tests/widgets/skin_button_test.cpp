/*
 * Drives two skin buttons through tables of steps (mouse presses and releases, moves, leaves,
 * Space, SetState, Disable and Enable). For each case it checks the state, the toggle, the picture
 * shown, the hover messages the owner receives and whether clicked() fired. RunCase builds and
 * shows a button, runs the case's start steps, then clears the recorder and the click count, so
 * only the steps under test are judged. The picture is compared with SkinBitmap for the expected
 * id at the button's size.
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
#include "widgets/skin_bitmap_button.h"
#include "widgets/skin_bitmaps.h"
#include "widgets/skin_state_button.h"

namespace {

// What a page or the user does to a button.
enum class EStep {
  kLeftDown, kLeftUp, kRightDown, kRightUp, kMove, kLeave, kSpace,
  kSetNormal, kSetPressed, kSetHover, kSetDisabled, kSetSeven, kDisable, kEnable
};

// Every mouse event lands at (10, 10), inside the 100 × 30 buttons. SetState takes 0 normal, 1
// pressed, 2 hover and 3 disabled, and 7 lies outside these.
void Apply(CSkinHoverButton& button, EStep step) {
  const QPoint inside(10, 10);
  switch (step) {
    case EStep::kLeftDown: QTest::mousePress(&button, Qt::LeftButton, {}, inside); break;
    case EStep::kLeftUp: QTest::mouseRelease(&button, Qt::LeftButton, {}, inside); break;
    case EStep::kRightDown: QTest::mousePress(&button, Qt::RightButton, {}, inside); break;
    case EStep::kRightUp: QTest::mouseRelease(&button, Qt::RightButton, {}, inside); break;
    case EStep::kMove: SendMouseMove(&button, inside); break;
    case EStep::kLeave: SendMouseLeave(&button); break;
    case EStep::kSpace: QTest::keyClick(&button, Qt::Key_Space); break;
    case EStep::kSetNormal: button.SetState(0); break;
    case EStep::kSetPressed: button.SetState(1); break;
    case EStep::kSetHover: button.SetState(2); break;
    case EStep::kSetDisabled: button.SetState(3); break;
    case EStep::kSetSeven: button.SetState(7); break;
    case EStep::kDisable: button.Disable(); break;
    case EStep::kEnable: button.Enable(); break;
  }
}

using Steps = std::vector<EStep>;
using enum EStep;

// One row: the steps that reach the starting state, the steps under test, and
// what they must leave: state, toggle, the picture shown (by resource id),
// whether the owner heard of hovering, and whether clicked() fired.
struct ButtonCase {
  const char* name;
  Steps start;
  Steps steps;
  int state;
  int toggle;
  int picture;
  // Number of kMsgHoverHelp messages carrying kButtonId that the owner must have received, in
  // total, after the start steps.
  int hoverMessages;
  bool clicked;
};
// gtest prints a parameter with this, so a failing row shows its name instead of a dump of its
// bytes.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

// The id the button is built with; each hover message must carry it as its first argument.
constexpr int kButtonId = 1109;

// Runs a case on a shown button whose owner records the messages.
template <typename Button, typename Load>
void RunCase(const ButtonCase& c, Load load, int width, int height) {
  CUserMessageRecorder owner;
  Button button(kButtonId);
  load(button, &owner);
  button.show();
  int clicks = 0;
  QObject::connect(&button, &QAbstractButton::clicked, [&] { ++clicks; });
  for (EStep step : c.start) Apply(button, step);
  // Messages and clicks from the start steps are dropped. For example,
  // "HoverStaysAfterThePointerLeaves" starts with a move that sends one hover message, yet expects
  // 0.
  owner.Clear();
  clicks = 0;
  for (EStep step : c.steps) Apply(button, step);

  EXPECT_EQ(button.State(), c.state);
  // The toggle column is checked only for a button type that has Toggle(); rows for the four-state
  // button keep 0 there.
  if constexpr (requires { button.Toggle(); }) {
    EXPECT_EQ(button.Toggle(), c.toggle);
  }
  // Rows only say whether any click happened, so the number of clicks appears only in the failure
  // message.
  EXPECT_EQ(clicks > 0, c.clicked) << clicks << " clicks";
  // The owner must have received exactly this many identical messages; any other message fails the
  // comparison.
  const std::vector<RecordedMessage> hover(static_cast<size_t>(c.hoverMessages),
                                           RecordedMessage{kMsgHoverHelp, kButtonId, 0});
  EXPECT_EQ(owner.Messages(), hover);
  // The one-argument SkinBitmap looks up the current skin program; RegionEquals compares the whole
  // grab with it, starting at (0, 0).
  const QImage expected = SkinBitmap(c.picture, QSize(width, height));
  EXPECT_EQ(button.grab().size(), QSize(width, height));
  EXPECT_TRUE(RegionEquals(button.grab().toImage(), QPoint(0, 0), expected)) << "picture " << c.picture;
}

// The four-state button of the movie list's "영화만들기": normal 290,
// pressed 292, hover 289, disabled 291.
constexpr int kNormal = 290, kPressed = 292, kHover = 289, kDisabled = 291;

// "PressThenDisableEnableReleaseDoesNotClick" shows that disabling drops the press, so a release
// after Enable finds state 0 and clicks nothing. "SetStateThreeTwiceStaysDisabled" shows that once
// SetState(3) disables the button, SetState(0) is ignored like any SetState while disabled.
const ButtonCase kStateCases[] = {
    {"NormalLeftDownPresses", {}, {kLeftDown}, 1, 0, kPressed, 0, false},
    {"PressedLeftUpClicksAndReturnsToNormal", {kLeftDown}, {kLeftUp}, 0, 0, kNormal, 0, true},
    {"NormalLeftUpAloneDoesNotClick", {}, {kLeftUp}, 0, 0, kNormal, 0, false},
    {"PressedRightDownReturnsToNormal", {kLeftDown}, {kRightDown}, 0, 0, kNormal, 0, false},
    {"HoverRightUpReturnsToNormal", {kMove}, {kRightUp}, 0, 0, kNormal, 0, false},
    {"NormalMoveHoversAndTellsTheOwner", {}, {kMove}, 2, 0, kHover, 1, false},
    {"EveryMoveTellsTheOwner", {kMove}, {kMove, kMove}, 2, 0, kHover, 2, false},
    {"PressedMoveHovers", {kLeftDown}, {kMove}, 2, 0, kHover, 1, false},
    {"HoverStaysAfterThePointerLeaves", {kMove}, {kLeave}, 2, 0, kHover, 0, false},
    {"HoverLeftDownPresses", {kMove}, {kLeftDown}, 1, 0, kPressed, 0, false},
    {"SpaceClicksAnEnabledButton", {}, {kSpace}, 0, 0, kNormal, 0, true},
    {"SetStateSetsAnyState", {}, {kSetHover}, 2, 0, kHover, 0, false},
    {"SetStateThreeDisables", {}, {kSetDisabled}, 3, 0, kDisabled, 0, false},
    {"SetStateOutsideTheStatesIsIgnored", {kMove}, {kSetSeven}, 2, 0, kHover, 0, false},
    {"DisableFromHover", {kMove}, {kDisable}, 3, 0, kDisabled, 0, false},
    {"DisabledStillHovers", {kDisable}, {kMove}, 3, 0, kDisabled, 1, false},
    {"DisabledIgnoresLeftDown", {kDisable}, {kLeftDown}, 3, 0, kDisabled, 0, false},
    {"DisabledIgnoresRightDown", {kDisable}, {kRightDown}, 3, 0, kDisabled, 0, false},
    {"DisabledNeverClicksByMouse", {kDisable}, {kLeftDown, kLeftUp}, 3, 0, kDisabled, 0, false},
    {"DisabledNeverClicksByKeyboard", {kDisable}, {kSpace}, 3, 0, kDisabled, 0, false},
    {"PressThenDisableReleaseDoesNotClick", {kLeftDown, kDisable}, {kLeftUp}, 3, 0, kDisabled, 0, false},
    {"PressThenDisableEnableReleaseDoesNotClick", {kLeftDown, kDisable}, {kEnable, kLeftUp}, 0, 0, kNormal, 0, false},
    {"SetStateIsIgnoredWhileDisabled", {kDisable}, {kSetHover}, 3, 0, kDisabled, 0, false},
    {"SetStateThreeTwiceStaysDisabled", {kSetDisabled}, {kSetNormal}, 3, 0, kDisabled, 0, false},
    {"EnableReturnsToNormal", {kDisable}, {kEnable}, 0, 0, kNormal, 0, false},
    {"EnableFromHoverReturnsToNormal", {kMove}, {kEnable}, 0, 0, kNormal, 0, false},
    {"EnabledAgainClicks", {kDisable}, {kEnable, kLeftDown, kLeftUp}, 0, 0, kNormal, 0, true},
};

class SkinStateButtonTest : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(SkinStateButtonTest, FollowsItsStateTable) {
  RunCase<CSkinStateButton>(
      GetParam(),
      [](CSkinStateButton& button, QObject* owner) {
        // Loads the four pictures at 100 × 30, the size RunCase expects of the grab.
        button.LoadBitmaps(owner, kNormal, kPressed, kHover, kDisabled, 100, 30);
      },
      100, 30);
}

// The name lambda gives each instance its row's name, so the names must be valid gtest identifiers
// and distinct.
INSTANTIATE_TEST_SUITE_P(Cases, SkinStateButtonTest, ::testing::ValuesIn(kStateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The six-picture toggle set 901-906: off normal, on normal, pressed, off
// hover, on hover, disabled.
constexpr int kOff = 901, kOn = 902, kToggled = 903, kOffHover = 904, kOnHover = 905, kToggleDisabled = 906;

// A left press flips the toggle and shows 903, and the release returns to state 0 with the "on"
// picture. Space clicks without flipping, and Disable and Enable keep whatever toggle the button
// had.
const ButtonCase kToggleCases[] = {
    {"LeftDownFlipsOnAndPresses", {}, {kLeftDown}, 1, 1, kToggled, 0, false},
    {"ClickLeavesItOn", {}, {kLeftDown, kLeftUp}, 0, 1, kOn, 0, true},
    {"SecondClickTurnsItOff", {kLeftDown, kLeftUp}, {kLeftDown, kLeftUp}, 0, 0, kOff, 0, true},
    {"OffMoveShowsOffHover", {}, {kMove}, 2, 0, kOffHover, 1, false},
    {"OnMoveShowsOnHover", {kLeftDown, kLeftUp}, {kMove}, 2, 1, kOnHover, 1, false},
    {"HoverStaysAfterThePointerLeaves", {kLeftDown, kLeftUp, kMove}, {kLeave}, 2, 1, kOnHover, 0, false},
    {"RightButtonChangesNothing", {kMove}, {kRightDown, kRightUp}, 2, 0, kOffHover, 0, false},
    {"SpaceClicksWithoutFlipping", {}, {kSpace}, 0, 0, kOff, 0, true},
    {"SetStateShowsTheToggle", {kLeftDown, kLeftUp}, {kSetHover}, 2, 1, kOnHover, 0, false},
    {"DisableShowsDisabled", {kLeftDown, kLeftUp}, {kDisable}, 3, 1, kToggleDisabled, 0, false},
    {"DisabledStillHovers", {kDisable}, {kMove}, 3, 0, kToggleDisabled, 1, false},
    {"DisabledDoesNotFlip", {kDisable}, {kLeftDown, kLeftUp}, 3, 0, kToggleDisabled, 0, false},
    {"DisabledNeverClicksByKeyboard", {kDisable}, {kSpace}, 3, 0, kToggleDisabled, 0, false},
    {"SetStateIsIgnoredWhileDisabled", {kDisable}, {kSetNormal}, 3, 0, kToggleDisabled, 0, false},
    {"EnableKeepsTheToggle", {kLeftDown, kLeftUp, kDisable}, {kEnable}, 0, 1, kOn, 0, false},
};

class SkinBitmapButtonTest : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(SkinBitmapButtonTest, FollowsItsStateTable) {
  const ButtonCase& c = GetParam();
  RunCase<CSkinBitmapButton>(
      c,
      [](CSkinBitmapButton& button, QObject* owner) {
        // The six pictures go in table order (off, on, pressed, off hover, on hover, disabled) at
        // the 100 × 30 size RunCase checks.
        button.LoadBitmaps(owner, kOff, kOn, kToggled, kOffHover, kOnHover, kToggleDisabled, 100, 30);
      },
      100, 30);
}

INSTANTIATE_TEST_SUITE_P(Cases, SkinBitmapButtonTest, ::testing::ValuesIn(kToggleCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
