// The preview pictures A and B scaled once to 146 x 96 by nearest neighbour,
// whatever the files held, and left out together when either is missing.
#include "drovi/editing/transition_preview_pictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "drovi/editing/dib_picture.h"
#include "media/dib_image.h"

namespace {

// Every pixel tells where it lies: blue and red the column (low and high
// byte), green the row from the top.
CDibImage PositionCoded(int width, int height) {
  CDibImage picture(width, height, 24);
  uint8_t** rows = picture.GetRows24();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* pixel = rows[y] + 3 * x;
      pixel[0] = static_cast<uint8_t>(x & 0xff);
      pixel[1] = static_cast<uint8_t>(y);
      pixel[2] = static_cast<uint8_t>(x >> 8);
    }
  picture.Unlock();
  return picture;
}

struct Source {
  int x;
  int y;
};
// The source pixel a scaled pixel (x, y from the top) came from.
Source SourceOf(std::span<const uint8_t> scaled, int x, int y) {
  const ConstDibPicture view = ViewDibPicture(scaled, kTransitionPreviewWidth, kTransitionPreviewHeight);
  const uint8_t* pixel = view.Row(y) + 3 * x;
  return {pixel[0] | (pixel[2] << 8), pixel[1]};
}

struct ScaleCase {
  const char* name;
  int width;
  int height;
  int columnStep;  // source columns per preview column, times 2
  int rowStep;     // source rows per preview row, times 2
};

// Sizes whose scale is exact: the same picture, every second pixel, every
// pixel twice.
const ScaleCase kExactCases[] = {
    {"SameSize", 146, 96, 2, 2},
    {"TwiceAsLarge", 292, 192, 4, 4},
    {"HalfAsLarge", 73, 48, 1, 1},
};

TEST(TransitionPreviewPictures, ExactScalesTakeTheNearestPixel) {
  for (const ScaleCase& c : kExactCases) {
    const CTransitionPreviewPictures pictures(PositionCoded(c.width, c.height), PositionCoded(c.width, c.height));
    ASSERT_FALSE(pictures.IsBlank()) << c.name;
    ASSERT_EQ(pictures.A().size(), DibPictureBytes(146, 96)) << c.name;
    for (int y = 0; y < kTransitionPreviewHeight; ++y)
      for (int x = 0; x < kTransitionPreviewWidth; ++x) {
        const Source from = SourceOf(pictures.A(), x, y);
        ASSERT_EQ(from.x, x * c.columnStep / 2) << c.name << " at " << x << ", " << y;
        ASSERT_EQ(from.y, y * c.rowStep / 2) << c.name << " at " << x << ", " << y;
      }
  }
}

TEST(TransitionPreviewPictures, OtherSizesSpanTheWholeSourceInOrder) {
  for (const auto& [width, height] : {std::pair{320, 240}, std::pair{100, 50}, std::pair{1, 1}, std::pair{147, 97}}) {
    const CTransitionPreviewPictures pictures(PositionCoded(width, height), PositionCoded(width, height));
    ASSERT_FALSE(pictures.IsBlank());
    const Source first = SourceOf(pictures.B(), 0, 0);
    const Source last = SourceOf(pictures.B(), 145, 95);
    EXPECT_EQ(first.x, 0);
    EXPECT_EQ(first.y, 0);
    // The last preview pixel lies within one source step of the far corner.
    EXPECT_GE(last.x, width - 1 - (width + 145) / 146) << width;
    EXPECT_LE(last.x, width - 1);
    EXPECT_GE(last.y, height - 1 - (height + 95) / 96) << height;
    EXPECT_LE(last.y, height - 1);
    for (int x = 1; x < kTransitionPreviewWidth; ++x)
      EXPECT_GE(SourceOf(pictures.B(), x, 7).x, SourceOf(pictures.B(), x - 1, 7).x);
    for (int y = 1; y < kTransitionPreviewHeight; ++y)
      EXPECT_GE(SourceOf(pictures.B(), 7, y).y, SourceOf(pictures.B(), 7, y - 1).y);
  }
}

TEST(TransitionPreviewPictures, AMissingOrUnusablePictureLeavesBothOut) {
  const struct {
    const char* name;
    CDibImage a;
    CDibImage b;
  } cases[] = {
      {"AMissing", CDibImage(), PositionCoded(146, 96)},
      {"BMissing", PositionCoded(146, 96), CDibImage()},
      {"BothMissing", CDibImage(), CDibImage()},
      {"AEightBit", CDibImage(146, 96, 8), PositionCoded(146, 96)},
  };
  for (const auto& c : cases) {
    const CTransitionPreviewPictures pictures(c.a, c.b);
    EXPECT_TRUE(pictures.IsBlank()) << c.name;
    EXPECT_TRUE(pictures.A().empty()) << c.name;
    EXPECT_TRUE(pictures.B().empty()) << c.name;
  }
  EXPECT_TRUE(CTransitionPreviewPictures().IsBlank());
}

TEST(TransitionPreviewPictures, AsAnImageTopRowFirst) {
  const CTransitionPreviewPictures pictures(PositionCoded(146, 96), PositionCoded(146, 96));
  const QImage image = TransitionPreviewImage(pictures.A());
  ASSERT_EQ(image.size(), QSize(146, 96));
  EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(145, 95), qRgb(0, 95, 145));
  EXPECT_TRUE(TransitionPreviewImage({}).isNull());
}

}  // namespace
