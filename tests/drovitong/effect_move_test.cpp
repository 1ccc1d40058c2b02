// The effect panel's moves: where the move-in effects start, a planned move
// laid on the placements (up to the next move, a duration of 0 refused),
// and both kinds of move through dialog 150 from the panel's buttons.
#include "drovitong/panels/effect_move.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QLabel>
#include <QSpinBox>
#include <QTest>

#include "drovitong/dialogs/move_info_dlg.h"
#include "tests/drovitong/effect_panel_widget_fixture.h"
#include "tests/support/modal_steps.h"

namespace {

// Worked from the 30 × 20 object at (100, 50): right-side entries start at x 320, left ones at −30
// (minus the width), top ones at y −20 (minus the height), bottom ones at y 240, and corner
// effects 8 to 11 combine both; effects 3 and 12 are not moves and give no point.
TEST(EffectMove, MoveInsStartJustOutsideTheStageOnTheirSide) {
  // A 30 × 20 object at (100, 50) on a 320 × 240 stage.
  struct Case {
    int effect;
    std::optional<MovePoint> start;
  };
  const Case cases[] = {
      {4, MovePoint{320, 50}},  {5, MovePoint{-30, 50}},   {6, MovePoint{100, -20}}, {7, MovePoint{100, 240}},
      {8, MovePoint{-30, -20}}, {9, MovePoint{320, 240}},  {10, MovePoint{-30, 240}}, {11, MovePoint{320, -20}},
      {3, std::nullopt},        {12, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto start = MoveInStartPoint(c.effect, 100, 50, 30, 20, 320, 240);
    // Presence is checked first, so the point is dereferenced only when both sides have one.
    ASSERT_EQ(start.has_value(), c.start.has_value()) << c.effect;
    if (start) EXPECT_EQ(std::pair(start->x, start->y), std::pair(c.start->x, c.start->y)) << c.effect;
  }
}

using EffectMoveTest = EffectPanelWidgetFixture;

// State 1 marks a move's first slot and 2 the slots after it; 0 means no move.
struct Expected {
  int slot, x, y, state;
};

// Steps of 10/4 = 2.5 and −6/4 = −1.5 truncate toward zero: slot 11 gets (2, −1), and slot 13 gets
// 7.5 → 7 and −4.5 → −4. The target (10, −6) is reached at slot 14 and held through 39, while slot
// 40 keeps the later move's own start.
TEST_F(EffectMoveTest, APlanRunsByTruncatedStepsThenHoldsTheTargetUpToTheNextMove) {
  CTimelineObject* object = AddChosen(1, 1);
  Project().SetCurrentSlot(40);
  Project().MoveObject(object, 5, 5);  // a later move starts at 40
  ASSERT_TRUE(ApplyMovePlan(Project().Slots(), *object, 10, {0, 0}, {10, -6}, 4));
  const Expected expected[] = {
      {10, 0, 0, 1}, {11, 2, -1, 2}, {12, 5, -3, 2}, {13, 7, -4, 2}, {14, 10, -6, 2}, {39, 10, -6, 2}, {40, 5, 5, 1},
  };
  for (const Expected& e : expected) {
    const CActionNode& node = *At(e.slot, object);
    EXPECT_EQ((std::vector<int>{node.x, node.y, node.moveState}), (std::vector<int>{e.x, e.y, e.state})) << e.slot;
  }
  // The slot before the plan's start stays outside any move.
  EXPECT_EQ(At(9, object)->moveState, 0);
  EXPECT_EQ(At(13, object)->marker, 1);
}

// A duration of 0 is refused, and so is a start at slot 10, where the test expects this object to
// have no placement.
TEST_F(EffectMoveTest, ANoDurationOrAnUnplacedObjectIsRefused) {
  CTimelineObject* object = AddChosen(1, 20);
  EXPECT_FALSE(ApplyMovePlan(Project().Slots(), *object, 30, {0, 0}, {10, 10}, 0));
  EXPECT_FALSE(ApplyMovePlan(Project().Slots(), *object, 10, {0, 0}, {10, 10}, 5));
  // Neither refusal may leave a move state on any placement.
  for (const CTimeSlot& slot : Project().Slots().Slots())
    if (const CActionNode* node = slot.FindPlacement(object)) EXPECT_EQ(node->moveState, 0) << slot.Number();
}

// Answers dialog 150: reads what it was filled with, then types the target
// and the duration (in seconds when asked) and presses OK.
void AnswerMove(MoveInfo& shown, MoveInfo answer) {
  // Each test calls this before the click that opens the dialog, since the modal dialog runs its
  // own loop once shown.
  RunWhenModal([&shown, answer](QWidget* dialog) {
    auto* x = dialog->findChild<QSpinBox*>(QStringLiteral("spin1002"));
    auto* y = dialog->findChild<QSpinBox*>(QStringLiteral("spin1003"));
    auto* duration = dialog->findChild<QSpinBox*>(QStringLiteral("spin1004"));
    // Values are read before they are overwritten, so shown records what the dialog was filled
    // with; the seconds flag is not read back.
    shown = {x->value(), y->value(), duration->value(), false};
    if (answer.seconds)
      QTest::mouseClick(dialog->findChild<QRadioButton*>(QStringLiteral("radio1038")), Qt::LeftButton);
    x->setValue(answer.x);
    y->setValue(answer.y);
    duration->setValue(answer.duration);
    // accept() is the OK path; the cancel test takes reject() instead.
    static_cast<QDialog*>(dialog)->accept();
  });
}

// The move-in runs from the object's first slot 11, not the current slot 30. With a 320-wide stage
// and 5 slots, the step is (100 − 320) / 5 = −44, giving 276 at slot 12, 144 at slot 15 and the
// target 100 at slot 16, which is then held to slot 75.
TEST_F(EffectMoveTest, AMoveInStartsFromItsTablePointAtTheFirstSlot) {
  CTimelineObject* object = AddChosen(1, 11, 30, 20);
  Project().MoveObject(object, 100, 50);
  GoTo(30);
  MoveInfo shown;
  AnswerMove(shown, {100, 50, 5, false});
  Panel().StartList()->setCurrentIndex(4);  // 우측->좌측
  QTest::mouseClick(Panel().StartButton(), Qt::LeftButton);
  // Filled with the target, the place the object stands at.
  EXPECT_EQ((std::vector<int>{shown.x, shown.y, shown.duration}), (std::vector<int>{100, 50, 25}));
  const Expected expected[] = {{11, kStageWidth, 50, 1}, {12, 276, 50, 2}, {15, 144, 50, 2}, {16, 100, 50, 2},
                               {75, 100, 50, 2}};
  for (const Expected& e : expected) {
    const CActionNode& node = *At(e.slot, object);
    EXPECT_EQ((std::vector<int>{node.x, node.y, node.moveState}), (std::vector<int>{e.x, e.y, e.state})) << e.slot;
  }
  EXPECT_EQ(object->Actions().front().text, "우측에서 수평으로 이동 나타남");
  // A successful move marks the document modified.
  EXPECT_TRUE(m_doc.IsModified());
}

// Accepting the dialog unchanged keeps the target it was filled with, the object's own place;
// entry 6 starts the object one height above the stage, at (100, −20).
TEST_F(EffectMoveTest, TheDialogsDefaultsMoveTheObjectInToWhereItStands) {
  CTimelineObject* object = AddChosen(1, 11, 30, 20);
  Project().MoveObject(object, 100, 50);
  QStringList labels;
  RunWhenModal([&labels](QWidget* dialog) {
    for (const QLabel* label : dialog->findChildren<QLabel*>()) labels << label->text();
    static_cast<QDialog*>(dialog)->accept();
  });
  Panel().StartList()->setCurrentIndex(6);  // 위->아래
  QTest::mouseClick(Panel().StartButton(), Qt::LeftButton);
  // The dialog asks only for the arrival point; the start comes from the effect's table.
  EXPECT_TRUE(labels.contains(QStringLiteral("도착 X"))) << labels.join(',').toStdString();
  EXPECT_TRUE(labels.contains(QStringLiteral("도착 Y")));
  EXPECT_FALSE(labels.contains(QStringLiteral("시작 X")));
  EXPECT_EQ((std::vector<int>{At(11, object)->x, At(11, object)->y}), (std::vector<int>{100, -20}));
  EXPECT_EQ((std::vector<int>{At(75, object)->x, At(75, object)->y}), (std::vector<int>{100, 50}));
}

// One second at 25 fps is 25 slots, so the step is (60 − 10) / 25 = 2: slot 21 is at 12, slot 44
// at 58 and slot 45 at the target 60; slot 19, before the current slot, is untouched.
TEST_F(EffectMoveTest, AnEndMoveRunsFromTheCurrentPositionForSecondsAsked) {
  CTimelineObject* object = AddChosen(1, 1);
  GoTo(20);
  Project().MoveObject(object, 10, 20);
  MoveInfo shown;
  AnswerMove(shown, {60, 20, 1, true});  // one second: 25 slots
  Panel().EndList()->setCurrentIndex(5);  // 이동하기
  QTest::mouseClick(Panel().EndButton(), Qt::LeftButton);
  // The dialog was filled with the position the drag left at slot 20.
  EXPECT_EQ((std::vector<int>{shown.x, shown.y}), (std::vector<int>{10, 20}));
  const Expected expected[] = {{19, 0, 0, 0}, {20, 10, 20, 1}, {21, 12, 20, 2}, {44, 58, 20, 2}, {45, 60, 20, 2}};
  for (const Expected& e : expected) {
    const CActionNode& node = *At(e.slot, object);
    EXPECT_EQ((std::vector<int>{node.x, node.y, node.moveState}), (std::vector<int>{e.x, e.y, e.state})) << e.slot;
  }
  // The drag's entry at this slot gave way to the move's.
  ASSERT_EQ(object->Actions().size(), 2u);
  EXPECT_EQ(object->Actions().back(), (ActionEntry{55, 20, "이동 하기"}));
  EXPECT_TRUE(m_doc.IsModified());
}

// A rejected dialog, and an asker answering a duration of 0 on both the end and the start button,
// must leave the entries, the placements and the modified flag as they were.
TEST_F(EffectMoveTest, ACancelOrANoDurationAnswerChangesNothing) {
  CTimelineObject* object = AddChosen(1, 1);
  GoTo(20);
  const auto actions = object->Actions();
  Panel().EndList()->setCurrentIndex(5);
  RunWhenModal([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
  QTest::mouseClick(Panel().EndButton(), Qt::LeftButton);
  // The asker replaces the dialog, so the next two clicks need no modal handler.
  Panel().SetMoveAsker([](MoveInfo& info, int) {
    info = {50, 50, 0, false};
    return true;
  });
  QTest::mouseClick(Panel().EndButton(), Qt::LeftButton);
  Panel().StartList()->setCurrentIndex(6);
  QTest::mouseClick(Panel().StartButton(), Qt::LeftButton);
  EXPECT_EQ(object->Actions(), actions);
  for (const CTimeSlot& slot : Project().Slots().Slots())
    if (const CActionNode* node = slot.FindPlacement(object))
      EXPECT_EQ(std::pair(node->x, node->moveState), std::pair(0, 0)) << slot.Number();
  EXPECT_FALSE(m_doc.IsModified());
}

}  // namespace
