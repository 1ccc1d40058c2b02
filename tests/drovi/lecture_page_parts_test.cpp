// The lecture page's widget-free parts: the meter columns and their picture,
// the output names and the progress bar's arithmetic.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "drovi/pages/lecture/lecture_meter.h"
#include "drovi/pages/lecture/lecture_output_name.h"
#include "drovi/pages/lecture/lecture_progress.h"
#include "tests/support/temp_dir.h"

namespace {

// A 48000-byte block whose frame n holds left(n) and right(n).
std::vector<std::uint8_t> Block(std::int16_t (*left)(int), std::int16_t (*right)(int)) {
  // 48000 bytes hold 12000 frames of two 16-bit samples, left then right. memcpy stores them in
  // native byte order.
  std::vector<std::uint8_t> block(48000);
  for (int n = 0; n < 12000; ++n) {
    const std::int16_t l = left(n);
    const std::int16_t r = right(n);
    std::memcpy(&block[static_cast<std::size_t>(n) * 4], &l, 2);
    std::memcpy(&block[static_cast<std::size_t>(n) * 4 + 2], &r, 2);
  }
  return block;
}

LectureMeterColumns Columns(std::initializer_list<std::pair<int, int>> set) {
  LectureMeterColumns columns{};
  // Columns that are not named stay zero.
  for (auto [column, count] : set) columns[static_cast<std::size_t>(column)] = count;
  return columns;
}

}  // namespace

TEST(LecturePageMeter, ColumnsCountTheFramesOfEachRunOfLevels) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> block;
    LectureMeterColumns expected;
  };
  // The rows show each column spanning 100 levels of the two channels' mean: 0 falls in column 0,
  // 250 in column 2, and 11999 in column 119.
  const Case cases[] = {
      {"silence", Block([](int) -> std::int16_t { return 0; }, [](int) -> std::int16_t { return 0; }),
       Columns({{0, 12000}})},
      {"a small constant level", Block([](int) -> std::int16_t { return 250; }, [](int) -> std::int16_t { return 250; }),
       Columns({{2, 12000}})},
      // The mean of 100 and 299 is 199: the last value of column 1.
      {"the channels' mean", Block([](int) -> std::int16_t { return 100; }, [](int) -> std::int16_t { return 299; }),
       Columns({{1, 12000}})},
      // Read unsigned, negative samples lie far above the 120 columns.
      {"negative samples", Block([](int) -> std::int16_t { return -1000; }, [](int) -> std::int16_t { return -1000; }),
       Columns({})},
      {"a full-scale square wave",
       Block([](int n) -> std::int16_t { return n % 2 ? 32767 : -32768; },
             [](int n) -> std::int16_t { return n % 2 ? 32767 : -32768; }),
       Columns({})},
      {"half quiet, half at 11999",
       Block([](int n) -> std::int16_t { return n < 6000 ? 0 : 11999; },
             [](int n) -> std::int16_t { return n < 6000 ? 0 : 11999; }),
       Columns({{0, 6000}, {119, 6000}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LectureMeterCounts(c.block.data(), c.block.size()), c.expected);
  }
  // A null, empty block counts nothing.
  EXPECT_EQ(LectureMeterCounts(nullptr, 0), Columns({}));
  // A short block counts only its whole frames.
  const std::vector<std::uint8_t> shortBlock(10, 0);
  // 10 bytes hold two whole 4-byte frames. The last 2 bytes are ignored.
  EXPECT_EQ(LectureMeterCounts(shortBlock.data(), shortBlock.size()), Columns({{0, 2}}));
}

TEST(LecturePageMeter, HeightsScaleByWholeStepsAndStayInThePicture) {
  struct Case {
    const char* name;
    LectureMeterColumns counts;
    LectureMeterColumns heights;
  };
  // The rows show a whole-number step of 58 over the largest count, at least 1, with heights
  // capped at 58. A largest count of 10 gives step 5, so 10 and 5 become 50 and 25. A largest
  // count of 100 or 12000 gives step 1, capped at 58.
  const Case cases[] = {
      {"nothing", Columns({}), Columns({})},
      {"one full column", Columns({{0, 12000}}), Columns({{0, 58}})},
      {"step 5 for a largest of 10", Columns({{0, 10}, {1, 5}}), Columns({{0, 50}, {1, 25}})},
      {"step 1 above 58", Columns({{3, 100}, {4, 30}}), Columns({{3, 58}, {4, 30}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LectureMeterHeights(c.counts), c.heights);
  }
}

TEST(LecturePageMeter, PictureHasTheEdgeTheLinesAndTheBlackRows) {
  const QImage meter = DrawLectureMeter(Columns({{0, 58}, {2, 10}}), QColor(255, 0, 0));
  // The picture is 120 x 60, with white at the edge of column 0 in the top and bottom rows.
  ASSERT_EQ(meter.size(), QSize(120, 60));
  EXPECT_EQ(meter.pixelColor(0, 0), QColor(Qt::white));
  EXPECT_EQ(meter.pixelColor(0, 59), QColor(Qt::white));
  EXPECT_EQ(meter.pixelColor(1, 58), QColor(255, 0, 0));
  EXPECT_EQ(meter.pixelColor(1, 2), QColor(255, 0, 0));    // 58 rows: 58 … 1 (row 1 left of the black rows)
  EXPECT_EQ(meter.pixelColor(3, 50), QColor(255, 0, 0));   // column 2: 10 rows, 58 … 49
  EXPECT_EQ(meter.pixelColor(3, 49), QColor(Qt::black));   // under a black row
  EXPECT_EQ(meter.pixelColor(3, 48), QColor(Qt::black));   // above the line
  EXPECT_EQ(meter.pixelColor(5, 58), QColor(Qt::black));   // column 4 is empty
  EXPECT_EQ(meter.pixelColor(2, 58), QColor(Qt::black));   // lines only at odd x
}

TEST(LecturePageNames, DefaultNameCarriesTheLocalTime) {
  std::tm local{};
  // tm_year counts from 1900 and tm_mon from zero, so month 11 prints as 12. The time fields are
  // not zero-padded.
  local.tm_year = 2026 - 1900;
  local.tm_mon = 11;
  local.tm_mday = 3;
  local.tm_hour = 9;
  local.tm_min = 5;
  local.tm_sec = 7;
  EXPECT_EQ(LectureDefaultOutputName("/v/", local), "/v/[DLECTURE]2026년12월3일9시5분7초.avi");
}

TEST(LecturePageNames, ATakenNameGetsTheFirstFreeNumberBeforeTheExtension) {
  CTempDir dir;
  const std::string name = dir.File("lecture.avi");
  // A free name comes back unchanged.
  EXPECT_EQ(UnusedOutputName(name), name);
  std::ofstream(name) << "x";
  EXPECT_EQ(UnusedOutputName(name), dir.File("lecture (2).avi"));
  std::ofstream(dir.File("lecture (2).avi")) << "x";
  EXPECT_EQ(UnusedOutputName(name), dir.File("lecture (3).avi"));
  const std::string bare = dir.File("bare");
  std::ofstream(bare) << "x";
  // A name without an extension gets its number at the end.
  EXPECT_EQ(UnusedOutputName(bare), dir.File("bare (2)"));
}

TEST(LecturePageNames, NewNameLiesInTheFolderAndTakesNoFile) {
  CTempDir dir;
  const std::string first = NewLectureOutputName(dir.Path());
  // rfind(…, 0) only matches at position 0, so it tests the prefix.
  EXPECT_EQ(first.rfind(dir.Path() + "[DLECTURE]", 0), 0u) << first;
  std::ofstream(first) << "x";
  const std::string second = NewLectureOutputName(dir.Path());
  // Once the first name is taken, the next call avoids it even within the same second.
  EXPECT_NE(second, first);
}

TEST(LecturePageProgress, PositionOfTheBar) {
  struct Case {
    std::int64_t position;
    std::int64_t duration;
    int pos;
  };
  const Case cases[] = {
      {0, 0, 338}, {5000, 0, 338}, {0, 1000, 338}, {500, 1000, 169}, {1000, 1000, 0}, {2000, 1000, 0}, {-5, 1000, 338},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.position) + " of " + std::to_string(c.duration));
    EXPECT_EQ(LectureProgressPos(c.position, c.duration), c.pos);
  }
}
