// The thumbnail strip's scrolling and clicks, without a window.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "droviplayer/thumbnail_strip_state.h"

namespace {

// The cases fit a maximum of count − 4 floored at 0: 10 entries give 6, 5 give 1, and 4 or fewer
// give 0.
struct ScrollCase {
  int count;
  int maximum;  // the scroll range is 0..maximum
};

// Line and page steps: down stops at N - 4, up at the first entry.
TEST(ThumbnailStripStateTest, StepsStopAtBothEnds) {
  for (const ScrollCase c : {ScrollCase{0, 0}, {3, 0}, {4, 0}, {5, 1}, {10, 6}}) {
    SCOPED_TRACE("N = " + std::to_string(c.count));
    CThumbnailStripState state(c.count);
    EXPECT_EQ(state.Maximum(), c.maximum);
    EXPECT_EQ(state.First(), 0);
    // count + 3 steps always overshoot the end, so landing exactly on maximum shows the steps
    // clamp instead of wrapping.
    for (int i = 0; i < c.count + 3; ++i) state.LineDown();
    EXPECT_EQ(state.First(), c.maximum);
    state.LineUp();
    // With maximum 0 (counts 0, 3 and 4), LineUp from 0 stays at 0, hence the max.
    EXPECT_EQ(state.First(), std::max(0, c.maximum - 1));
    for (int i = 0; i < c.count + 3; ++i) state.PageUp();
    EXPECT_EQ(state.First(), 0);
    for (int i = 0; i < c.count + 3; ++i) state.PageDown();
    EXPECT_EQ(state.First(), c.maximum);
  }
}

struct ThumbCase {
  int count;
  int p;
  int first;  // from position 0
};

// Dragging the thumb shows from entry p; outside the range nothing moves.
TEST(ThumbnailStripStateTest, ThumbShowsFromTheDraggedEntry) {
  // A p from 0 to maximum moves First to p. Past maximum (7 of 10, 1 of 4, 2 of 5) or negative,
  // First stays at 0.
  const ThumbCase cases[] = {
      {0, 0, 0}, {0, 1, 0}, {3, 1, 0}, {4, 1, 0}, {5, 1, 1},  {5, 2, 0},
      {10, 3, 3}, {10, 6, 6}, {10, 7, 0}, {10, -1, 0}, {10, 0, 0},
  };
  for (const ThumbCase& c : cases) {
    SCOPED_TRACE("N = " + std::to_string(c.count) + ", p = " + std::to_string(c.p));
    CThumbnailStripState state(c.count);
    state.Thumb(c.p);
    EXPECT_EQ(state.First(), c.first);
  }
  // A second drag replaces the first, and line steps continue from the dragged entry: 2, then 3.
  CThumbnailStripState state(10);
  state.Thumb(5);
  state.Thumb(2);
  EXPECT_EQ(state.First(), 2);
  state.LineDown();
  EXPECT_EQ(state.First(), 3);
}

struct ClickCase {
  int count;
  int lineDowns;
  int y;
  std::optional<int> entry;
};

// Per the cases, rows are 60 pixels tall and the entry is First plus y / 60. For {10, 2, 130}: 2 +
// 2 = 4. For {3, 0, 180}: slot 3 is past the last entry, so there is none, as with an empty strip
// or a negative y.
TEST(ThumbnailStripStateTest, AClickTakesTheEntryUnderIt) {
  const ClickCase cases[] = {
      {10, 0, 0, 0},   {10, 0, 59, 0},  {10, 0, 60, 1},  {10, 0, 130, 2},        {10, 0, 239, 3},
      {10, 2, 0, 2},   {10, 2, 130, 4}, {10, 6, 239, 9}, {3, 0, 130, 2},         {3, 0, 180, std::nullopt},
      {0, 0, 0, std::nullopt}, {5, 0, -1, std::nullopt},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE("N = " + std::to_string(c.count) + ", down " + std::to_string(c.lineDowns) + ", y = " +
                 std::to_string(c.y));
    CThumbnailStripState state(c.count);
    for (int i = 0; i < c.lineDowns; ++i) state.LineDown();
    EXPECT_EQ(state.EntryAt(c.y), c.entry);
  }
}

}  // namespace
