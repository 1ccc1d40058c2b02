// The pictures a recording's frames are composed into: a spent picture
// comes back for a frame of its size once nobody else holds it, pictures of
// a size since changed are let go, and only a few are kept.
#include "drovi/recording/movie_composer_picture_buffers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

QImage Picture(int width, int height, int shade) {
  QImage picture(width, height, QImage::Format_BGR888);
  picture.fill(QColor(shade, shade, shade));
  return picture;
}

TEST(MovieComposerPictureBuffers, ASpentPictureComesBackForItsSizeOnceNobodyHoldsIt) {
  CMovieComposerPictureBuffers buffers;
  QImage spent = Picture(10, 8, 7);
  const uchar* bits = spent.constBits();
  QImage shown = spent;  // the display still shows it
  buffers.Give(std::move(spent));
  EXPECT_TRUE(buffers.Take(10, 8).isNull());
  shown = QImage();
  const QImage again = buffers.Take(10, 8);
  EXPECT_EQ(again.constBits(), bits);
  EXPECT_TRUE(buffers.Take(10, 8).isNull()) << "taken once";

  buffers.Give(Picture(10, 8, 7));
  EXPECT_TRUE(buffers.Take(12, 8).isNull());
  EXPECT_TRUE(buffers.Take(10, 8).isNull()) << "the old size's picture was let go";

  buffers.Give(QImage());
  EXPECT_TRUE(buffers.Take(0, 0).isNull());
}

TEST(MovieComposerPictureBuffers, OnlyAFewAreKeptAndClearLetsThemGo) {
  CMovieComposerPictureBuffers buffers;
  for (std::size_t i = 0; i < CMovieComposerPictureBuffers::kKept + 3; ++i) buffers.Give(Picture(4, 4, 1));
  std::size_t reused = 0;
  while (!buffers.Take(4, 4).isNull()) ++reused;
  EXPECT_EQ(reused, CMovieComposerPictureBuffers::kKept);

  buffers.Give(Picture(4, 4, 1));
  buffers.Clear();
  EXPECT_TRUE(buffers.Take(4, 4).isNull());
}

}  // namespace
