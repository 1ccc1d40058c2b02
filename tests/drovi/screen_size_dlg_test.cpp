// The screen-size dialog: what OK gives back for what was typed, and that
// Cancel keeps the size it was opened with.
#include "drovi/pages/movie_record/screen_size_dlg.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <ostream>
#include <string>

#include "tests/support/modal_steps.h"

namespace {

// Each row gives what is typed into the width and the height (nullptr leaves that field as
// opened), the button pressed, and the size the dialog then reports.
struct ScreenSizeCase {
  const char* name;
  const char* width;   // typed, nullptr: left as opened
  const char* height;
  const char* button;
  int resultWidth;
  int resultHeight;
};
void PrintTo(const ScreenSizeCase& c, std::ostream* os) { *os << c.name; }

// Opened with 640 × 480.
const ScreenSizeCase kCases[] = {
    {"KeepsTheOpeningSize", nullptr, nullptr, "ok", 640, 480},
    {"EvenSizes", "800", "600", "ok", 800, 600},
    {"OddSizesRoundDownToEven", "321", "239", "ok", 320, 238},
    {"TheLargest", "1024", "1024", "ok", 1024, 1024},
    {"OneRoundsToZero", "1", "1", "ok", 0, 0},
    {"CancelKeepsTheOpeningSize", "800", "600", "cancel", 640, 480},
};

class ScreenSizeDlgTest : public ::testing::TestWithParam<ScreenSizeCase> {};

// The dialog opens on 640 × 480; inside the modal run, the spin boxes' range 0–1024 and their
// starting values are checked before typing.
TEST_P(ScreenSizeDlgTest, GivesBackTheEvenSizeTyped) {
  const ScreenSizeCase& c = GetParam();
  CScreenSizeDlg dialog(640, 480);
  std::string title;
  RunWhenModal([&](QWidget* modal) {
    title = modal->windowTitle().toStdString();
    auto* width = modal->findChild<QSpinBox*>(QStringLiteral("edit1158"));
    auto* height = modal->findChild<QSpinBox*>(QStringLiteral("edit1159"));
    ASSERT_NE(width, nullptr);
    ASSERT_NE(height, nullptr);
    EXPECT_EQ(width->minimum(), 0);
    EXPECT_EQ(width->maximum(), 1024);
    EXPECT_EQ(height->maximum(), 1024);
    EXPECT_EQ(width->value(), 640);
    EXPECT_EQ(height->value(), 480);
    for (auto [spin, typed] : {std::pair{width, c.width}, std::pair{height, c.height}}) {
      if (typed == nullptr) continue;
      // Selecting everything first makes the typed keys replace the value instead of adding to it.
      spin->selectAll();
      QTest::keyClicks(spin, QString::fromUtf8(typed));
    }
    // The button is found by its object name, "ok" or "cancel".
    modal->findChild<QPushButton*>(QString::fromLatin1(c.button))->click();
  });
  const int result = dialog.exec();
  EXPECT_EQ(result, std::string(c.button) == "ok" ? QDialog::Accepted : QDialog::Rejected);
  EXPECT_EQ(title, "화면크기 설정");
  EXPECT_EQ(dialog.Width(), c.resultWidth);
  // OK gives the typed size rounded down to even, so 321 × 239 gives 320 × 238 and 1 gives 0;
  // Cancel gives 640 × 480 whatever was typed.
  EXPECT_EQ(dialog.Height(), c.resultHeight);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenSizeDlgTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
