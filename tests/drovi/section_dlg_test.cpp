/*
 * Checks the section dialog, which takes a start and an end time against a total. A bad section on
 * OK shows one error box and keeps the dialog open, leaving Start and End as given. A good section
 * closes the dialog with the typed values. The tests also check the opening values, and that each
 * direction radio gives Direction 1 or −1 with the block count capped at 100. Each test queues its
 * steps with RunWhenModal before exec and inspects the results after exec returns.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <ostream>
#include <string>

#include "drovi/pages/movie_record/section_dlg.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/modal_steps.h"

namespace {

// Types into an edit of the dialog as the user would.
void Type(QWidget* dialog, const char* name, const char* text) {
  // Delete after select-all empties the edit, so an empty text leaves it blank; the text is then
  // typed key by key, so characters the edit refuses are dropped, as in the letters row.
  auto* edit = dialog->findChild<QLineEdit*>(QString::fromLatin1(name));
  ASSERT_NE(edit, nullptr) << name;
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, QString::fromUtf8(text));
}

QPushButton* Button(QWidget* dialog, const char* name) {
  // Gives nullptr when no button has that name.
  return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
}

struct SectionCase {
  const char* name;
  const char* start;
  const char* end;
  double total;
  // When error is nullptr, the section must be accepted with acceptedStart and acceptedEnd.
  const char* error;  // nullptr: accepted
  double acceptedStart;
  double acceptedEnd;
};
void PrintTo(const SectionCase& c, std::ostream* os) { *os << c.name; }

// The rows show the order of the checks: start after end is reported even when both exceed the
// total (90 and 80 against 60); "1a2" types as 12 and "3x0" as 30.
const SectionCase kCases[] = {
    {"StartAfterEnd", "30", "20", 60, "시작시간이 종료 시간보다 큽니다.", 0, 0},
    {"StartAfterEndIsCheckedBeforeTheTotal", "90", "80", 60, "시작시간이 종료 시간보다 큽니다.", 0, 0},
    {"StartBelowZero", "-1.5", "20", 60, "시작시간이 음수가 될수 없습니다.", 0, 0},
    {"EndAfterTheTotal", "10", "60.25", 60, "종료시간이 전체시간보다 큽니다.", 0, 0},
    {"EmptyStartIsNoNumber", "", "20", 60, "숫자를 입력하십시오.", 0, 0},
    {"LoneMinusIsNoNumber", "10", "-", 60, "숫자를 입력하십시오.", 0, 0},
    {"LoneDotIsNoNumber", ".", "20", 60, "숫자를 입력하십시오.", 0, 0},
    {"StartEqualToEndIsAccepted", "12.5", "12.5", 60, nullptr, 12.5, 12.5},
    {"EndEqualToTheTotalIsAccepted", "0", "60.75", 60.75, nullptr, 0, 60.75},
    {"DecimalsAreAccepted", "1.25", "2.5", 60, nullptr, 1.25, 2.5},
    {"LettersCannotBeTyped", "1a2", "3x0", 60, nullptr, 12, 30},
};

class SectionDlgTest : public ::testing::TestWithParam<SectionCase> {};

TEST_P(SectionDlgTest, ChecksTheSectionAndStaysOpenOnAFailure) {
  const SectionCase& c = GetParam();
  CMessageBoxRecorder boxes;
  // Opened with 5 and 40, so a refused section can be told apart from the typed values.
  CSectionDlg dialog(5, 40, c.total);
  bool stayedOpen = false;
  RunWhenModal([&](QWidget* modal) {
    Type(modal, "edit1189", c.start);
    Type(modal, "edit1190", c.end);
    Button(modal, "ok")->click();
    // After a refused OK, the dialog must still be visible and the active modal widget; Cancel
    // then closes it, so exec returns Rejected for every error row.
    stayedOpen = modal->isVisible() && QApplication::activeModalWidget() == modal;
    if (stayedOpen) Button(modal, "cancel")->click();
  });
  const int result = dialog.exec();

  const auto shown = boxes.Boxes();
  if (c.error != nullptr) {
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(result, QDialog::Rejected);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, c.error);
    EXPECT_EQ(shown[0].title, "구간설정에러");
    // A refused section leaves the caller's values alone.
    EXPECT_EQ(dialog.Start(), 5);
    EXPECT_EQ(dialog.End(), 40);
  } else {
    EXPECT_FALSE(stayedOpen);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(shown.empty());
    EXPECT_DOUBLE_EQ(dialog.Start(), c.acceptedStart);
    EXPECT_DOUBLE_EQ(dialog.End(), c.acceptedEnd);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SectionDlgTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The edits open showing 1.5 and 42.25, the block spin box shows 0 in a range of 0–100, and
// neither direction is chosen, so OK gives direction 0.
TEST(SectionDlg, OpensWithTheSectionAndNoDirection) {
  CMessageBoxRecorder boxes;
  CSectionDlg dialog(1.5, 42.25, 100);
  std::string title;
  RunWhenModal([&](QWidget* modal) {
    title = modal->windowTitle().toStdString();
    EXPECT_EQ(modal->findChild<QLineEdit*>(QStringLiteral("edit1189"))->text(), QStringLiteral("1.5"));
    EXPECT_EQ(modal->findChild<QLineEdit*>(QStringLiteral("edit1190"))->text(), QStringLiteral("42.25"));
    auto* blocks = modal->findChild<QSpinBox*>(QStringLiteral("edit1196"));
    EXPECT_EQ(blocks->value(), 0);
    EXPECT_EQ(blocks->minimum(), 0);
    EXPECT_EQ(blocks->maximum(), 100);
    EXPECT_FALSE(modal->findChild<QRadioButton*>(QStringLiteral("radio1194"))->isChecked());
    EXPECT_FALSE(modal->findChild<QRadioButton*>(QStringLiteral("radio1195"))->isChecked());
    Button(modal, "ok")->click();
  });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(title, "구간설정");
  EXPECT_EQ(dialog.Direction(), 0);
  EXPECT_EQ(dialog.Blocks(), 0);
  EXPECT_DOUBLE_EQ(dialog.Start(), 1.5);
  EXPECT_DOUBLE_EQ(dialog.End(), 42.25);
  EXPECT_DOUBLE_EQ(dialog.Total(), 100);
}

struct DirectionCase {
  const char* name;
  const char* radio;
  int blocks;  // given before the dialog runs
  int direction;
  int blocksRead;
};
void PrintTo(const DirectionCase& c, std::ostream* os) { *os << c.name; }

// SetBlocks before exec fills the spin box; 250 is shown and read back as 100, the spin box's
// maximum.
const DirectionCase kDirections[] = {
    {"LaterIsPlusOne", "radio1194", 3, 1, 3},
    {"EarlierIsMinusOne", "radio1195", 100, -1, 100},
    {"BlocksStopAtAHundred", "radio1195", 250, -1, 100},
};

class SectionDlgDirectionTest : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(SectionDlgDirectionTest, ReadsTheSynchronisation) {
  const DirectionCase& c = GetParam();
  CSectionDlg dialog(0, 10, 10);
  dialog.SetBlocks(c.blocks);
  RunWhenModal([&](QWidget* modal) {
    EXPECT_EQ(modal->findChild<QSpinBox*>(QStringLiteral("edit1196"))->value(), c.blocksRead);
    // Clicking radio1194 gives direction 1, and radio1195 gives −1.
    QTest::mouseClick(modal->findChild<QRadioButton*>(QString::fromLatin1(c.radio)), Qt::LeftButton);
    Button(modal, "ok")->click();
  });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(dialog.Direction(), c.direction);
  EXPECT_EQ(dialog.Blocks(), c.blocksRead);
}

INSTANTIATE_TEST_SUITE_P(Cases, SectionDlgDirectionTest, ::testing::ValuesIn(kDirections),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
