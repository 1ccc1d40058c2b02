#include "drovi/pages/movie_record/recording_window_placement.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// The frames under a desktop with window decorations: the 640 × 480
// recording window and the 800 × 600 main window with their title bars and
// borders; 녹화시작 and 녹화중지 of the movie page inside the main window.
constexpr QSize kRecord(648, 512);
constexpr QSize kMain(808, 632);
const std::vector<QRect> kControls = {QRect(12, 232, 100, 28), QRect(116, 232, 100, 28)};

struct ScreenCase {
  const char* name;
  QRect screen;
  QPoint mainAt;  // where the main window was
  bool sideBySide;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

const ScreenCase kScreens[] = {
    {"1280x1024", QRect(0, 0, 1280, 1024), QPoint(236, 196), false},
    {"1280x1024MainAtTheLeft", QRect(0, 0, 1280, 1024), QPoint(0, 0), false},
    {"1600x1200", QRect(0, 0, 1600, 1200), QPoint(396, 284), true},
    {"1920x1080", QRect(0, 0, 1920, 1080), QPoint(556, 224), true},
    {"1920x1080WithAPanel", QRect(0, 32, 1920, 1048), QPoint(1200, 600), true},
};

class RecordingWindowPlacementTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(RecordingWindowPlacementTest, SideBySideWhereTheyFitAndTheControlsNeverCovered) {
  const ScreenCase& c = GetParam();
  const RecordingWindowPlacement placed =
      PlaceRecordingWindow(c.screen, kRecord, QRect(c.mainAt, kMain), kControls, 20);
  EXPECT_EQ(placed.record.size(), kRecord);
  EXPECT_EQ(placed.main.size(), kMain);
  EXPECT_TRUE(c.screen.contains(placed.record)) << "the recording window and its own controls stay on the screen";
  EXPECT_TRUE(c.screen.contains(placed.main));
  EXPECT_EQ(!placed.record.intersects(placed.main), c.sideBySide);
  for (const QRect& control : kControls)
    EXPECT_FALSE(placed.record.intersects(control.translated(placed.main.topLeft()))) << "a record control covered";
}

INSTANTIATE_TEST_SUITE_P(Screens, RecordingWindowPlacementTest, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
