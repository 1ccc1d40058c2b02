// The time ruler: its time text, where the mark stands, the time a click
// sets (the nearest mark, held to the document's length) and a click
// refused while the view previews or exports.
#include <gtest/gtest.h>

#include <QTest>

#include <vector>

#include "drovitong/panels/time_ruler.h"
#include "drovitong/panels/time_ruler_math.h"

namespace {

TEST(TimeRuler, ShowsMinutesSecondsAndHundredths) {
  EXPECT_EQ(FormatRulerTime(0), "000:00:00");
  EXPECT_EQ(FormatRulerTime(3), "000:00:75");
  EXPECT_EQ(FormatRulerTime(1000), "004:10:00");
  EXPECT_EQ(FormatRulerLabel(1000), "04:10");
}

TEST(TimeRuler, AClickLandsOnTheNearestMarkInsideTheLength) {
  struct Case {
    int x;
    int offset;
    int length;
    std::optional<int> time;
  };
  const Case cases[] = {
      {196, 0, 100, 4},    // 36 pixels past 160: 31 past the first mark
      {165, 0, 100, 0},    {173, 0, 100, 1},   {169, 0, 100, 1},  {168, 0, 100, 0},
      {165 + 8 * 5, 10, 100, 15},              {160, 0, 100, 0},  {159, 0, 100, std::nullopt},
      {165 + 8 * 50, 0, 20, 20},               {500, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << " offset " << c.offset << " length " << c.length);
    EXPECT_EQ(RulerTimeAtClick(c.x, c.offset, c.length), c.time);
    if (c.time && c.length > 0 && *c.time < c.length) {
      // The mark of the time set stands within half a step of the click.
      EXPECT_LE(std::abs(RulerMarkX(*c.time, c.offset) - c.x), 5);
    }
  }
  EXPECT_EQ(RulerMarkX(7, 3), 165 + 32);
}

TEST(TimeRuler, AClickSetsTheTimeUnlessTheViewIsBusy) {
  CTimeRuler ruler;
  ruler.resize(600, CTimeRuler::kHeight);
  bool busy = false;
  std::vector<int> told;
  ruler.SetBusyQuery([&] { return busy; });
  ruler.SetTimeListener([&](int time) { told.push_back(time); });
  ruler.SetTimes(0, 0, 400);
  ruler.show();
  QTest::mouseClick(&ruler, Qt::LeftButton, {}, QPoint(165 + 8 * 12, 30));
  EXPECT_EQ(ruler.Current(), 12);
  busy = true;
  QTest::mouseClick(&ruler, Qt::LeftButton, {}, QPoint(165 + 8 * 30, 30));
  EXPECT_EQ(ruler.Current(), 12);
  EXPECT_EQ(told, std::vector<int>{12});
}

TEST(TimeRuler, TheMarkIsPaintedAtTheCurrentTime) {
  CTimeRuler ruler;
  ruler.resize(600, CTimeRuler::kHeight);
  ruler.SetTimes(20, 4, 400);
  const QImage picture = ruler.grab().toImage();
  const int x = RulerMarkX(20, 4);
  EXPECT_EQ(QColor(picture.pixel(x, CTimeRuler::kMarkY)), QColor(Qt::red));
  EXPECT_EQ(QColor(picture.pixel(x, CTimeRuler::kHeight - 2)), QColor(Qt::red));
  EXPECT_EQ(QColor(picture.pixel(x + 7, CTimeRuler::kMarkY)), QColor(Qt::cyan));
}

TEST(TimeRuler, TheStripAndItsMarksEndWithTheDocument) {
  CTimeRuler ruler;
  ruler.resize(600, CTimeRuler::kHeight);
  ruler.SetTimes(0, 2, 10);  // from quarter 2 to the document's end at 10
  const QImage picture = ruler.grab().toImage();
  const int end = kRulerStripLeft + 8 * kRulerPixelsPerQuarter;
  const int y = CTimeRuler::kHeight / 2;
  int whiteRight = -1;
  for (int x = 0; x < picture.width(); ++x)
    if (QColor(picture.pixel(x, y)) == QColor(Qt::white)) whiteRight = x;
  EXPECT_GE(whiteRight, end - 2);
  EXPECT_LE(whiteRight, end + 1) << "the strip runs past the end";
}

}  // namespace
