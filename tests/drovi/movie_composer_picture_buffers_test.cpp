// The picture buffers a recording's frames travel in: a spent buffer comes
// back for the next frame of its size, buffers of a size since changed are
// let go, and only a few are kept.
#include "drovi/recording/movie_composer_picture_buffers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(MovieComposerPictureBuffers, ASpentBufferIsTakenAgainForItsSizeOnly) {
  CMovieComposerPictureBuffers buffers;
  std::vector<std::uint8_t> spent(300, 7);
  const std::uint8_t* bytes = spent.data();
  buffers.Give(std::move(spent));
  const std::vector<std::uint8_t> again = buffers.Take(300);
  EXPECT_EQ(again.data(), bytes);
  EXPECT_EQ(again.size(), 300u);

  buffers.Give(std::vector<std::uint8_t>(300, 7));
  const std::vector<std::uint8_t> resized = buffers.Take(400);
  EXPECT_EQ(resized, std::vector<std::uint8_t>(400, 0)) << "a new buffer for the new size";
  const std::vector<std::uint8_t> after = buffers.Take(300);
  EXPECT_EQ(after, std::vector<std::uint8_t>(300, 0)) << "the old size's buffer was let go";

  buffers.Give({});
  EXPECT_EQ(buffers.Take(5).size(), 5u);
}

TEST(MovieComposerPictureBuffers, OnlyAFewAreKeptAndClearLetsThemGo) {
  CMovieComposerPictureBuffers buffers;
  for (std::size_t i = 0; i < CMovieComposerPictureBuffers::kKept + 3; ++i) {
    buffers.Give(std::vector<std::uint8_t>(64, static_cast<std::uint8_t>(i + 1)));
  }
  int reused = 0;
  for (std::size_t i = 0; i < CMovieComposerPictureBuffers::kKept + 3; ++i) {
    if (buffers.Take(64)[0] != 0) ++reused;
  }
  EXPECT_EQ(reused, static_cast<int>(CMovieComposerPictureBuffers::kKept));

  buffers.Give(std::vector<std::uint8_t>(64, 9));
  buffers.Clear();
  EXPECT_EQ(buffers.Take(64)[0], 0);
}

}  // namespace
