/*
 * Checks that CTrackTimingDlg gives back through its getters what SetValues put into it. Each test
 * first calls SetValues, then arranges a step that acts on the dialog once it is modal, and only
 * then calls exec, because exec blocks until a button ends the dialog. A table of cases covers
 * values that come back unchanged, values outside the spin ranges that are held to the ends, and
 * an empty class list. Other tests find controls by object name, change them, and check that OK
 * reads the changes back and Cancel leaves the given values.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>

#include <ostream>
#include <string>
#include <vector>

#include "drovi/pages/movie_record/track_timing_dlg.h"
#include "tests/support/modal_dialog.h"
#include "tests/support/modal_steps.h"

namespace {

// The five values in the order SetValues takes them.
struct TimingValues {
  int music;
  int sound;
  int picture;
  int frame;
  bool hide;
};

// given goes into SetValues and read is what the getters must return afterwards; the two differ
// only where a value lies outside its spin's range.
struct TimingCase {
  const char* name;
  TimingValues given;
  std::vector<std::string> classes;
  TimingValues read;
  const char* className;
};
// gtest uses PrintTo to print a case, so a failure shows the case name instead of raw bytes.
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

// The cases imply these ranges: music and sound 0..10, picture −8..8, frame 0..5. For example, 15
// is read back as 10 and −12 as −8; with no classes, ClassName is empty.
const TimingCase kCases[] = {
    {"ValuesRoundTrip", {3, 7, -4, 2, true}, {"KRCC", "ENCC"}, {3, 7, -4, 2, true}, "KRCC"},
    {"RangeEndsRoundTrip", {10, 0, 8, 5, false}, {"KRCC"}, {10, 0, 8, 5, false}, "KRCC"},
    {"LowestValuesRoundTrip", {0, 10, -8, 0, false}, {"KRCC"}, {0, 10, -8, 0, false}, "KRCC"},
    {"HighValuesAreHeldToTheSpins", {15, 11, 12, 9, false}, {"KRCC"}, {10, 10, 8, 5, false}, "KRCC"},
    {"LowValuesAreHeldToTheSpins", {-1, -2, -12, -3, true}, {"KRCC"}, {0, 0, -8, 0, true}, "KRCC"},
    {"NoClassesGiveAnEmptyName", {1, 1, 1, 1, false}, {}, {1, 1, 1, 1, false}, ""},
};

class TrackTimingDlgTest : public ::testing::TestWithParam<TimingCase> {};

TEST_P(TrackTimingDlgTest, ReadsBackWhatItWasGiven) {
  const TimingCase& c = GetParam();
  CTrackTimingDlg dialog;
  dialog.SetValues(c.given.music, c.given.sound, c.given.picture, c.given.frame, c.given.hide, c.classes);
  std::string title;
  // The press is arranged before exec because exec blocks; the helper also records the modal
  // window's title into title.
  PressButtonWhenModal("ok", &title);
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(title, "정보 설정");
  EXPECT_EQ(dialog.MusicDelay(), c.read.music);
  EXPECT_EQ(dialog.SoundDelay(), c.read.sound);
  EXPECT_EQ(dialog.PictureDelay(), c.read.picture);
  EXPECT_EQ(dialog.FrameIndex(), c.read.frame);
  EXPECT_EQ(dialog.HideSubtitles(), c.read.hide);
  EXPECT_EQ(dialog.ClassName(), c.className);
}

// Each instance is named after its case's name field, which gtest requires to be letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TrackTimingDlgTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TrackTimingDlg, OffersTheFrameRatesAndClassesAndReadsTheChoice) {
  CTrackTimingDlg dialog;
  dialog.SetValues(2, 3, 4, 1, false, {"KRCC", "ENCC", "JPCC"});
  // The lambda runs while exec is blocking; nothing it changes is read back until OK ends the
  // dialog.
  RunWhenModal([](QWidget* modal) {
    auto* frames = modal->findChild<QComboBox*>(QStringLiteral("combo1157"));
    QStringList items;
    for (int i = 0; i < frames->count(); ++i) items << frames->itemText(i);
    EXPECT_EQ(items, QStringList({QStringLiteral("초당 (25프레임)"), QStringLiteral("초당 (30프레임)"),
                                  QStringLiteral("초당 (20프레임)"), QStringLiteral("초당 (12프레임)"),
                                  QStringLiteral("초당 ( 8 프레임]"), QStringLiteral("초당 ( 4 프레임]")}));
    // The frame index 1 given to SetValues selects the second item of the frame combo.
    EXPECT_EQ(frames->currentIndex(), 1);
    auto* classes = modal->findChild<QComboBox*>(QStringLiteral("combo1158"));
    EXPECT_EQ(classes->count(), 3);
    EXPECT_EQ(classes->currentIndex(), 0);
    EXPECT_EQ(modal->findChild<QSpinBox*>(QStringLiteral("edit1155"))->minimum(), -8);
    frames->setCurrentIndex(4);
    classes->setCurrentIndex(2);
    // The 9 put into edit1151 comes back from MusicDelay, while SoundDelay keeps the 3 it was
    // given.
    modal->findChild<QSpinBox*>(QStringLiteral("edit1151"))->setValue(9);
    modal->findChild<QCheckBox*>(QStringLiteral("check1028"))->setChecked(true);
    modal->findChild<QPushButton*>(QStringLiteral("ok"))->click();
  });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(dialog.FrameIndex(), 4);
  EXPECT_EQ(dialog.ClassName(), "JPCC");
  EXPECT_EQ(dialog.MusicDelay(), 9);
  EXPECT_EQ(dialog.SoundDelay(), 3);
  EXPECT_TRUE(dialog.HideSubtitles());
}

// The spin changed to 9 before Cancel does not reach MusicDelay, and ClassName stays empty even
// though KRCC was given.
TEST(TrackTimingDlg, CancelKeepsTheValuesGiven) {
  CTrackTimingDlg dialog;
  dialog.SetValues(2, 3, 4, 1, true, {"KRCC"});
  RunWhenModal([](QWidget* modal) {
    modal->findChild<QSpinBox*>(QStringLiteral("edit1151"))->setValue(9);
    modal->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
  });
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_EQ(dialog.MusicDelay(), 2);
  EXPECT_EQ(dialog.FrameIndex(), 1);
  EXPECT_EQ(dialog.ClassName(), "");
}

}  // namespace
