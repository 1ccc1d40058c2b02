// The recording's output picture: placement and clipping of the source,
// the bounded copy of a filling frame, the camera mark and the caption band;
// handing the picture over to the recording and the display's copies.
#include "drovi/recording/movie_composer_compositor.h"

#include <gtest/gtest.h>

#include <QFont>

#include <algorithm>
#include <cstring>
#include <vector>

#include "media/dib_image.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kOutWidth = 10;
constexpr int kOutHeight = 8;

// A bottom-up picture whose every pixel is (blue, green, red) = (x, y, 200) of
// its position counted from the top-left corner.
std::vector<std::uint8_t> Source(int width, int height) {
  const std::size_t stride = DibStride(width, 24);
  std::vector<std::uint8_t> picture(stride * height, 0);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = picture.data() + (height - 1 - y) * stride;
    for (int x = 0; x < width; ++x) {
      row[3 * x] = static_cast<std::uint8_t>(x + 1);
      row[3 * x + 1] = static_cast<std::uint8_t>(y + 1);
      row[3 * x + 2] = 200;
    }
  }
  return picture;
}

struct Pixel {
  int blue, green, red;
  bool operator==(const Pixel&) const = default;
};

// The composed picture is held top-down.
Pixel At(const CMovieComposerCompositor& compositor, int x, int y) {
  const std::uint8_t* p = compositor.Picture().constScanLine(y) + 3 * x;
  return {p[0], p[1], p[2]};
}

// The composed picture's rows bottom-up, as the sinks deliver frames.
std::vector<std::uint8_t> BottomUp(const QImage& picture) {
  const std::size_t stride = static_cast<std::size_t>(picture.bytesPerLine());
  std::vector<std::uint8_t> rows(stride * picture.height());
  for (int y = 0; y < picture.height(); ++y) {
    std::memcpy(rows.data() + (picture.height() - 1 - y) * stride, picture.constScanLine(y), stride);
  }
  return rows;
}

TEST(MovieComposerCompositor, PlacementCodesPutASmallSourceOnBlack) {
  struct Case {
    int code, x, y;
  };
  // dw = 10 - 4 = 6, dh = 8 - 3 = 5.
  const Case cases[] = {{0, 0, 0}, {1, 3, 0}, {2, 6, 0}, {3, 3, 2}, {4, 0, 2},
                        {5, 6, 2}, {6, 0, 5}, {7, 3, 5}, {8, 6, 5}, {9, 0, 0}};
  const std::vector<std::uint8_t> source = Source(4, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    CMovieComposerCompositor compositor;
    compositor.SetSourceSize(4, 3);
    compositor.SetFrameSize(kOutWidth, kOutHeight, false);
    compositor.SetPlacement(c.code);
    EXPECT_EQ(compositor.OffsetX(), c.x);
    EXPECT_EQ(compositor.OffsetY(), c.y);
    compositor.ComposeFrame(source.data(), source.size());
    for (int y = 0; y < kOutHeight; ++y) {
      for (int x = 0; x < kOutWidth; ++x) {
        const bool inside = x >= c.x && x < c.x + 4 && y >= c.y && y < c.y + 3;
        const Pixel expected = inside ? Pixel{x - c.x + 1, y - c.y + 1, 200} : Pixel{0, 0, 0};
        ASSERT_EQ(At(compositor, x, y), expected) << x << "," << y;
      }
    }
  }
}

TEST(MovieComposerCompositor, ALargerSourceIsClippedRightAndBelow) {
  const std::vector<std::uint8_t> source = Source(13, 11);
  CMovieComposerCompositor compositor;
  compositor.SetSourceSize(13, 11);
  compositor.SetFrameSize(kOutWidth, kOutHeight, false);
  compositor.SetPlacement(8);  // negative differences count as 0
  EXPECT_EQ(compositor.OffsetX(), 0);
  EXPECT_EQ(compositor.OffsetY(), 0);
  compositor.ComposeFrame(source.data(), source.size());
  EXPECT_EQ(At(compositor, 0, 0), (Pixel{1, 1, 200}));
  EXPECT_EQ(At(compositor, 9, 7), (Pixel{10, 8, 200}));
  // A short delivery copies only the rows it holds.
  compositor.ComposeFrame(source.data(), source.size() / 2);
  EXPECT_EQ(At(compositor, 0, 0), (Pixel{0, 0, 0}));
  EXPECT_EQ(At(compositor, 0, 7), (Pixel{1, 8, 200}));
}

TEST(MovieComposerCompositor, AFillingFrameIsCopiedOnlyAsFarAsItWasDelivered) {
  CMovieComposerCompositor compositor;
  compositor.SetFrameSize(kOutWidth, kOutHeight, true);
  const std::size_t bytes = DibStride(kOutWidth, 24) * kOutHeight;
  std::vector<std::uint8_t> big(bytes * 2, 9);  // a sink that delivers more than the picture
  compositor.ComposeFrame(big.data(), big.size());
  EXPECT_EQ(BottomUp(compositor.Picture()), std::vector<std::uint8_t>(bytes, 9));
  std::vector<std::uint8_t> small(bytes / 4 + 5, 5);  // and one that delivers less (its size just changed)
  compositor.ComposeFrame(small.data(), small.size());
  std::vector<std::uint8_t> expected(bytes, 0);
  std::fill(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(small.size()), std::uint8_t{5});
  EXPECT_EQ(BottomUp(compositor.Picture()), expected);
  EXPECT_EQ(compositor.PictureBytes(), bytes);
}

TEST(MovieComposerCompositor, TheMarkFillsRowsOneToTwentyOfTheLeftColumns) {
  CTempDir folder;
  CDibImage picture(100, 30, 24, 0);
  for (int y = 0; y < 30; ++y) {
    std::uint8_t* row = picture.LockBits() + DibStride(100, 24) * (29 - y);
    for (int x = 0; x < 100; ++x) {
      row[3 * x] = 50;
      row[3 * x + 1] = static_cast<std::uint8_t>(y + 10);
      row[3 * x + 2] = 70;
    }
  }
  ASSERT_EQ(picture.SaveFile(folder.File("mark.bmp")), 1);

  CMovieComposerCompositor compositor;
  compositor.SetFrameSize(120, 40, true);
  ASSERT_TRUE(compositor.LoadMarkPicture(folder.File("mark.bmp")));
  std::vector<std::uint8_t> frame(DibStride(120, 24) * 40, 255);
  compositor.ComposeFrame(frame.data(), frame.size());
  compositor.DrawMark();
  EXPECT_EQ(At(compositor, 0, 0), (Pixel{255, 255, 255}));   // row 0 stays
  EXPECT_EQ(At(compositor, 0, 1), (Pixel{50, 10, 70}));      // mark row 0
  EXPECT_EQ(At(compositor, 79, 20), (Pixel{50, 29, 70}));    // mark row 19
  EXPECT_EQ(At(compositor, 80, 5), (Pixel{255, 255, 255}));  // right of the mark
  EXPECT_EQ(At(compositor, 5, 21), (Pixel{255, 255, 255}));  // below it

  EXPECT_FALSE(compositor.LoadMarkPicture(folder.File("missing.bmp")));
  EXPECT_TRUE(compositor.LoadMarkPicture({}));  // the program's own mark
  compositor.DrawMark();
  EXPECT_NE(At(compositor, 0, 1), (Pixel{255, 255, 255}));
}

TEST(MovieComposerCompositor, ACaptionReplacesOnlyItsOwnPixelsInTheBottomBand) {
  CMovieComposerCompositor compositor;
  compositor.SetFrameSize(320, 120, true);
  std::vector<std::uint8_t> frame(DibStride(320, 24) * 120, 0);
  for (std::size_t i = 0; i < frame.size(); i += 3) frame[i] = 90;  // blue everywhere
  compositor.ComposeFrame(frame.data(), frame.size());
  QFont font;
  font.setPixelSize(24);
  compositor.DrawCaption(CSubtitleItem(0, "HELLO", SCaptionColor{255, 255, 0}), font);
  int yellowInBand = 0;
  int changedAbove = 0;
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < 320; ++x) {
      const Pixel p = At(compositor, x, y);
      if (p == Pixel{90, 0, 0}) continue;
      if (y < 70) {
        ++changedAbove;
      } else if (p == (Pixel{0, 255, 255})) {
        ++yellowInBand;
      }
    }
  }
  EXPECT_EQ(changedAbove, 0);
  EXPECT_GT(yellowInBand, 50);
  // Centred: the caption's pixels lie around the middle column.
  EXPECT_EQ(At(compositor, 2, 100), (Pixel{90, 0, 0}));
  EXPECT_EQ(At(compositor, 317, 100), (Pixel{90, 0, 0}));

  // An empty caption leaves the picture as composed.
  compositor.ComposeFrame(frame.data(), frame.size());
  compositor.DrawCaption(CSubtitleItem(), font);
  EXPECT_EQ(BottomUp(compositor.Picture()), frame);
}

TEST(MovieComposerCompositor, ReleaseFreesThePictureAndComposingAfterwardsDoesNothing) {
  CMovieComposerCompositor compositor;
  compositor.SetFrameSize(kOutWidth, kOutHeight, true);
  compositor.Release();
  EXPECT_FALSE(compositor.HasPicture());
  std::vector<std::uint8_t> frame(1000, 1);
  compositor.ComposeFrame(frame.data(), frame.size());
  compositor.DrawMark();
  compositor.DrawCaption(CSubtitleItem(0, "x", kCaptionWhite), QFont());
  EXPECT_TRUE(compositor.Picture().isNull());
  compositor.ReplacePicture(QImage(kOutWidth, kOutHeight, QImage::Format_BGR888));
  EXPECT_FALSE(compositor.HasPicture());
}

// The picture's copies (the display's, the recording's) share its pixels; a
// frame is composed into a picture nobody else holds, never over a copy.
TEST(MovieComposerCompositor, CopiesOfThePictureAreNeverComposedOver) {
  struct Case {
    const char* name;
    bool fill;
  };
  for (const Case& c : {Case{"placed", false}, Case{"filling", true}}) {
    SCOPED_TRACE(c.name);
    CMovieComposerCompositor compositor;
    compositor.SetSourceSize(4, 3);
    compositor.SetFrameSize(kOutWidth, kOutHeight, c.fill);
    compositor.SetPlacement(4);
    const std::vector<std::uint8_t> first = c.fill ? Source(kOutWidth, kOutHeight) : Source(4, 3);
    compositor.ComposeFrame(first.data(), first.size());
    compositor.DrawMark();
    EXPECT_FALSE(compositor.PictureIsShared());
    const QImage held = compositor.Picture();
    EXPECT_EQ(held.constBits(), compositor.Picture().constBits()) << "shared, not copied";
    EXPECT_TRUE(compositor.PictureIsShared());
    const std::vector<std::uint8_t> firstPicture = BottomUp(held);

    std::vector<std::uint8_t> second = first;
    for (std::uint8_t& byte : second) byte = static_cast<std::uint8_t>(byte / 2);
    compositor.ComposeFrame(second.data(), second.size());
    compositor.DrawMark();
    EXPECT_NE(compositor.Picture().constBits(), held.constBits());
    EXPECT_EQ(BottomUp(held), firstPicture) << "the held copy is untouched";

    // A spare full of old pixels is composed afresh: the same picture as a new one.
    QImage spare(kOutWidth, kOutHeight, QImage::Format_BGR888);
    spare.fill(0xAB);
    const uchar* spareBits = spare.constBits();
    const QImage second_picture = compositor.Picture();
    compositor.ReplacePicture(std::move(spare));
    compositor.ComposeFrame(second.data(), second.size());
    compositor.DrawMark();
    EXPECT_EQ(compositor.Picture().constBits(), spareBits);
    EXPECT_EQ(compositor.Picture(), second_picture);

    // A spare of another size, or one still held, is not taken.
    const QImage other(kOutWidth + 2, kOutHeight, QImage::Format_BGR888);
    compositor.ReplacePicture(other);
    EXPECT_EQ(compositor.Picture().constBits(), spareBits);
    QImage stillHeld(kOutWidth, kOutHeight, QImage::Format_BGR888);
    const QImage holder = stillHeld;
    compositor.ReplacePicture(stillHeld);
    EXPECT_EQ(compositor.Picture().constBits(), spareBits);
  }
}

}  // namespace
