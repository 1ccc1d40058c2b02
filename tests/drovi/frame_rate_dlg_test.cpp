/*
 * Runs the frame-rate dialog through a real exec() and checks the frame period and frames per
 * second it reports afterwards. RunWhenModal's callback waits for the modal window, then types
 * into its edit and clicks the button named in the case, which ends exec(). The table shows that
 * only whole numbers from 1 to 1000 followed by OK are taken: 30 gives 1000000 / 30 = 33333 µs,
 * truncated. Zero, negative numbers, letters, trailing text, an empty edit, values above 1000,
 * values too large for an int, and Cancel all leave the offered 25 and 40000 µs.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <ostream>
#include <string>

#include "drovi/pages/movie_record/frame_rate_dlg.h"
#include "tests/support/modal_steps.h"

namespace {

struct FrameRateCase {
  const char* name;
  // typed is the text to type after clearing the edit. button is the object name of the push
  // button to click.
  const char* typed;  // nullptr: Cancel without typing
  const char* button;
  int period;
  int framesPerSecond;
};
void PrintTo(const FrameRateCase& c, std::ostream* os) { *os << c.name; }

const FrameRateCase kCases[] = {
    {"ThirtyFrames", "30", "ok", 33333, 30},
    {"TheOfferedTwentyFive", nullptr, "ok", 40000, 25},
    {"OneFrame", "1", "ok", 1000000, 1},
    {"AThousandFrames", "1000", "ok", 1000, 1000},
    {"ZeroGivesTwentyFive", "0", "ok", 40000, 25},
    {"NegativeGivesTwentyFive", "-5", "ok", 40000, 25},
    {"LettersGiveTwentyFive", "abc", "ok", 40000, 25},
    {"NumberWithLettersGivesTwentyFive", "30fps", "ok", 40000, 25},
    {"EmptyGivesTwentyFive", "", "ok", 40000, 25},
    {"AboveAThousandGivesTwentyFive", "2000", "ok", 40000, 25},
    {"HugeGivesTwentyFive", "99999999999999999999", "ok", 40000, 25},
    {"CancelGivesTwentyFive", "30", "cancel", 40000, 25},
};

class FrameRateDlgTest : public ::testing::TestWithParam<FrameRateCase> {};

TEST_P(FrameRateDlgTest, GivesThePeriodOfTheFramesTyped) {
  const FrameRateCase& c = GetParam();
  CFrameRateDlg dialog;
  std::string title;
  RunWhenModal([&](QWidget* modal) {
    title = modal->windowTitle().toStdString();
    auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("edit1197"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("25"));
    if (c.typed != nullptr) {
      // The edit starts with "25", so it is cleared before typing. keyClicks sends real key
      // events, as a user would.
      edit->clear();
      QTest::keyClicks(edit, QString::fromUtf8(c.typed));
    }
    modal->findChild<QPushButton*>(QString::fromLatin1(c.button))->click();
  });
  const int result = dialog.exec();
  // Cancel rejects the dialog, yet the getters below still report 25 frames and 40000 µs.
  EXPECT_EQ(result, std::string(c.button) == "ok" ? QDialog::Accepted : QDialog::Rejected);
  EXPECT_EQ(title, "초당 프레임 설정");
  EXPECT_EQ(dialog.FramePeriodUs(), c.period);
  EXPECT_EQ(dialog.FramesPerSecond(), c.framesPerSecond);
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameRateDlgTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
