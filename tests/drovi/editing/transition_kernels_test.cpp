// The five transition kernels against their definitions: every source pixel
// walked in increasing order, the later one winning, written only inside the
// destination. The kernels take shortcuts (only the last source of a row or
// column is copied, columns a later one covers are passed over); these tests
// hold them to the plain walk, on pictures whose widths leave row padding.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <vector>

#include "drovi/editing/transition_column_warp.h"
#include "drovi/editing/transition_kernels.h"

namespace {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bytes;

  Picture(int w, int h, std::mt19937& random) : width(w), height(h), bytes(DibPictureBytes(w, h)) {
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
  }
  DibPicture View() { return ViewDibPicture(std::span<uint8_t>(bytes), width, height); }
  ConstDibPicture ConstView() const { return ViewDibPicture(std::span<const uint8_t>(bytes), width, height); }
};

// The definition's positions: (int) of the running float sum.
std::vector<int> Positions(int span, int count) {
  // Positions builds each position by truncating a float running sum: span 3 with count 4 steps by
  // 0.75, giving sums 0, 0.75, 1.5 and 2.25 and so positions 0, 0, 1 and 2. Repeated positions are
  // how several sources land on one destination, and span 0 puts every source at 0.
  std::vector<int> positions;
  float sum = 0.0f;
  const float step = static_cast<float>(span) / static_cast<float>(count);
  for (int i = 0; i < count; ++i) {
    positions.push_back(static_cast<int>(sum));
    sum += step;
  }
  return positions;
}

// Copies one 3-byte pixel only when the source and destination coordinates are both inside their
// pictures, so each definition clips at every edge with this single check.
void Put(const ConstDibPicture& from, int sx, int sy, const DibPicture& to, int x, int y) {
  if (sx < 0 || sy < 0 || sx >= from.width || sy >= from.height) return;
  if (x < 0 || y < 0 || x >= to.width || y >= to.height) return;
  std::copy_n(from.Row(sy) + 3 * sx, 3, to.Row(y) + 3 * x);
}

// Walks the sw x sh source block row by row, each row left to right, and sends source (sx+i, sy+j)
// to (dx+xs[i], dy+ys[j]). When dw is smaller than sw, positions repeat and the later source
// overwrites the earlier one.
void PlainStretch(int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh, const ConstDibPicture& s,
                  const DibPicture& d) {
  const std::vector<int> xs = Positions(dw, sw);
  const std::vector<int> ys = Positions(dh, sh);
  for (int j = 0; j < sh; ++j) {
    for (int i = 0; i < sw; ++i) Put(s, sx + i, sy + j, d, dx + xs[i], dy + ys[j]);
  }
}

// Source row i goes to destination row first+ys[i] at unchanged x, over the first min(width,
// source width) columns. Rows past the source bottom are dropped by Put, which matters because
// count can exceed the height.
void PlainRowScale(int first, int width, int span, int count, const ConstDibPicture& s, const DibPicture& d) {
  const std::vector<int> ys = Positions(span, count);
  for (int i = 0; i < count; ++i) {
    for (int x = 0; x < std::min(width, s.width); ++x) Put(s, x, i, d, x, first + ys[i]);
  }
}

// Source column i goes to x0+xs[i] and is scaled vertically about row h2 by value/h2. Here h2 is
// the row the scaling keeps fixed, and value is taken from the profile, read backwards when
// fromRight.
void PlainColumnWarp(int x0, int span, int h2, int count, const ConstDibPicture& s, const DibPicture& d,
                     const std::vector<int>& profile, bool fromRight) {
  const std::vector<int> xs = Positions(span, count);
  for (int i = 0; i < count; ++i) {
    const size_t n = profile.size();
    // Columns past the end of the profile use h2, so k is 1 and the column is copied unscaled.
    const int value = static_cast<size_t>(i) < n ? profile[fromRight ? n - 1 - i : i] : h2;
    const float k = static_cast<float>(value) / static_cast<float>(h2);
    for (int r = 0; r < s.height; ++r) {
      // The cast truncates toward zero. With h2 10 and k 0.5, row 0 lands on 5, row 20 on 15, and
      // row 1 on 10 + (int)(-4.5) = 6.
      Put(s, i, r, d, x0 + xs[i], h2 + static_cast<int>(static_cast<float>(r - h2) * k));
    }
  }
}

// Each row is rotated left by x. Lead columns x..width-1 go to 0..width-x-1 and trail columns
// 0..x-1 fill the right end. With width 10 and x 3, lead 3..9 goes to 0..6 and trail 0..2 to 7..9.
// Direction 0 leads with a; any other value leads with b.
void PlainRowPush(int x, int firstRow, int rows, int width, const ConstDibPicture& a, const ConstDibPicture& b,
                  const DibPicture& d, int direction) {
  const ConstDibPicture& lead = direction == 0 ? a : b;
  const ConstDibPicture& trail = direction == 0 ? b : a;
  for (int r = firstRow; r < firstRow + rows; ++r) {
    for (int c = x; c < width; ++c) Put(lead, c, r, d, c - x, r);
    for (int c = 0; c < x; ++c) Put(trail, c, r, d, width - x + c, r);
  }
}

// Copies a width x rows block from (sx, srcRow) to (dx, dstRow), clipped through Put.
void PlainRectCopy(int sx, int dstRow, int width, int rows, int dx, int srcRow, const ConstDibPicture& s,
                   const DibPicture& d) {
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < width; ++c) Put(s, sx + c, srcRow + r, d, dx + c, dstRow + r);
  }
}

// Runs a kernel and its definition on the same destination bytes.
template <typename Kernel, typename Plain>
void ExpectSameAsDefinition(Picture& destination, Kernel kernel, Plain plain) {
  // The copy is taken before the kernel runs, so both start from the same random bytes. The whole
  // buffers are compared, padding and untouched pixels included, so any write outside the
  // definition fails the test.
  Picture expected = destination;
  kernel(destination.View());
  plain(expected.View());
  ASSERT_EQ(destination.bytes, expected.bytes);
}

struct Size {
  int width;
  int height;
};
// Widths of every remainder modulo 4, heights odd and even.
constexpr Size kSizes[] = {{32, 24}, {33, 25}, {30, 22}, {31, 7}, {5, 40}, {64, 3}};

}  // namespace

TEST(TransitionKernels, StretchMatchesItsDefinition) {
  std::mt19937 random(1);
  for (const Size size : kSizes) {
    for (int trial = 0; trial < 40; ++trial) {
      SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " trial " << trial);
      Picture source(size.width, size.height, random);
      // The destination is 3 columns wider and 1 row taller than the source, so source and
      // destination clip at different places.
      Picture destination(size.width + 3, size.height + 1, random);
      // sw and sh run from 1 to the full size. sx and sy start at -1 and reach one past the last
      // pixel, so the source block can stick out on either side.
      const int sw = 1 + static_cast<int>(random() % size.width);
      const int sh = 1 + static_cast<int>(random() % size.height);
      const int sx = static_cast<int>(random() % (size.width + 2)) - 1;
      const int sy = static_cast<int>(random() % (size.height + 2)) - 1;
      // dw and dh can be 0, which puts every source on one position, and can reach nearly twice
      // the size, which spreads sources apart.
      const int dw = static_cast<int>(random() % (2 * size.width));
      const int dh = static_cast<int>(random() % (2 * size.height));
      // dx and dy start as low as -4, so the left and top clipping is exercised.
      const int dx = static_cast<int>(random() % (size.width + 4)) - 4;
      const int dy = static_cast<int>(random() % (size.height + 4)) - 4;
      ExpectSameAsDefinition(
          destination, [&](const DibPicture& d) { StretchBlit(dx, dy, dw, dh, sx, sy, sw, sh, source.ConstView(), d); },
          [&](const DibPicture& d) { PlainStretch(dx, dy, dw, dh, sx, sy, sw, sh, source.ConstView(), d); });
    }
  }
}

TEST(TransitionKernels, RowScaleMatchesItsDefinition) {
  std::mt19937 random(2);
  for (const Size size : kSizes) {
    for (int trial = 0; trial < 40; ++trial) {
      SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " trial " << trial);
      Picture source(size.width, size.height, random);
      Picture destination(size.width, size.height, random);
      // count can be one or two rows more than the source height, span can be 0, and first can be
      // -2 or -1 so rows fall above the destination.
      const int count = 1 + static_cast<int>(random() % (size.height + 2));
      const int span = static_cast<int>(random() % (2 * size.height));
      const int first = static_cast<int>(random() % (size.height + 2)) - 2;
      const int width = 1 + static_cast<int>(random() % size.width);
      ExpectSameAsDefinition(
          destination, [&](const DibPicture& d) { RowScaleBlit(first, width, span, count, source.ConstView(), d); },
          [&](const DibPicture& d) { PlainRowScale(first, width, span, count, source.ConstView(), d); });
    }
  }
}

TEST(TransitionKernels, ColumnWarpMatchesItsDefinition) {
  std::mt19937 random(3);
  for (const Size size : kSizes) {
    for (int trial = 0; trial < 60; ++trial) {
      SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " trial " << trial);
      Picture source(size.width, size.height, random);
      Picture destination(size.width, size.height, random);
      // h2 is kept at least 1 so value/h2 never divides by zero. This matters for the 3-row
      // picture, whose half is 1, and keeps the rule for any future size under 2.
      const int h2 = std::max(size.height / 2, 1);
      // Runs of equal values, rising and falling, as the fold makes them.
      std::vector<int> profile(static_cast<size_t>(size.width));
      // Profile values run from 0 to h2, so k lies between 0 and 1. A value of 0 collapses a whole
      // column onto row h2.
      int value = static_cast<int>(random() % (h2 + 1));
      for (auto& entry : profile) {
        // Each entry keeps the previous value unless a 1-in-3 draw picks a new one, which leaves
        // runs of equal columns.
        if (random() % 3 == 0) value = static_cast<int>(random() % (h2 + 1));
        entry = value;
      }
      // count never exceeds the profile length here, so every column takes its value from the
      // profile.
      const int count = 1 + static_cast<int>(random() % size.width);
      const int span = static_cast<int>(random() % (2 * size.width));
      // x0 can be -1 or -2, so the first columns fall left of the destination.
      const int x0 = static_cast<int>(random() % (size.width + 2)) - 2;
      const bool fromRight = random() % 2 == 0;
      ExpectSameAsDefinition(
          destination,
          [&](const DibPicture& d) { ColumnWarpBlit(x0, span, h2, count, source.ConstView(), d, profile, fromRight); },
          [&](const DibPicture& d) { PlainColumnWarp(x0, span, h2, count, source.ConstView(), d, profile, fromRight); });
    }
  }
}

// The fold keeps one planned warp and its row tables from picture to
// picture; a plan made after others of other sizes and middles, drawn row by
// row in any order, still writes what the definition does.
TEST(TransitionKernels, ColumnWarpPlanKeptFromPlanToPlanMatchesItsDefinition) {
  std::mt19937 random(5);
  // One CColumnWarp is reused across every trial, so anything it keeps from an earlier plan must
  // not leak into a later one.
  CColumnWarp warp;
  for (int trial = 0; trial < 120; ++trial) {
    const Size size = kSizes[random() % std::size(kSizes)];
    SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " trial " << trial);
    Picture source(size.width, size.height, random);
    Picture destination(size.width, size.height, random);
    // h2 is any row from 1 to the height rather than the middle, so the fixed row of the scaling
    // moves from trial to trial.
    const int h2 = 1 + static_cast<int>(random() % static_cast<unsigned>(size.height));
    std::vector<int> profile(static_cast<size_t>(size.width));
    for (auto& entry : profile) entry = static_cast<int>(random() % static_cast<unsigned>(h2 + 1));
    // Sorting makes the profile non-decreasing, so column heights only grow.
    std::sort(profile.begin(), profile.end());
    const int count = 1 + static_cast<int>(random() % size.width);
    const int span = static_cast<int>(random() % (2 * size.width));
    const bool fromRight = random() % 2 == 0;
    ExpectSameAsDefinition(
        destination,
        [&](const DibPicture& d) {
          warp.Plan(0, span, h2, count, source.ConstView(), d.width, d.height, profile, fromRight);
          // Rows are drawn bottom to top, the reverse of the order the definition writes, so the
          // result cannot depend on drawing order.
          for (int y = d.height - 1; y >= 0; --y) warp.DrawRow(y, d);
        },
        [&](const DibPicture& d) {
          PlainColumnWarp(0, span, h2, count, source.ConstView(), d, profile, fromRight);
        });
  }
}

TEST(TransitionKernels, RowPushAndRectCopyMatchTheirDefinitions) {
  std::mt19937 random(4);
  for (const Size size : kSizes) {
    for (int trial = 0; trial < 30; ++trial) {
      SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " trial " << trial);
      Picture a(size.width, size.height, random);
      Picture b(size.width, size.height, random);
      Picture destination(size.width, size.height, random);
      // x runs from 0 to the full width inclusive: 0 takes every column from the leading picture
      // and width takes them all from the trailing one.
      const int x = static_cast<int>(random() % (size.width + 1));
      const int first = static_cast<int>(random() % size.height);
      // rows is chosen so that first+rows never passes the height, and it can be 0.
      const int rows = static_cast<int>(random() % (size.height - first + 1));
      const int direction = static_cast<int>(random() % 2);
      ExpectSameAsDefinition(
          destination,
          [&](const DibPicture& d) {
            RowPushBlit(x, first, rows, size.width, a.ConstView(), b.ConstView(), d, direction);
          },
          [&](const DibPicture& d) {
            PlainRowPush(x, first, rows, size.width, a.ConstView(), b.ConstView(), d, direction);
          });
      // The rectangle copy runs on the bytes the push left behind, which still match the expected
      // copy. width can be 0, and sx, dx and srcRow are chosen so the block stays inside both
      // pictures.
      const int width = static_cast<int>(random() % (size.width + 1));
      const int sx = static_cast<int>(random() % (size.width - width + 1));
      const int dx = static_cast<int>(random() % (size.width - width + 1));
      const int srcRow = static_cast<int>(random() % (size.height - rows + 1));
      ExpectSameAsDefinition(
          destination,
          [&](const DibPicture& d) { RectCopyBlit(sx, first, width, rows, dx, srcRow, a.ConstView(), d); },
          [&](const DibPicture& d) { PlainRectCopy(sx, first, width, rows, dx, srcRow, a.ConstView(), d); });
    }
  }
}
