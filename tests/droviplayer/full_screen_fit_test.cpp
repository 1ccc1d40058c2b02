// The full-screen window's placement of the movie, in single precision.
#include <gtest/gtest.h>

#include "droviplayer/full_screen_fit.h"

namespace {

struct FitCase {
  int movieWidth, movieHeight, screenWidth, screenHeight;
  FullScreenRect expected;
};

TEST(FullScreenFitTest, FillsTheScreenAtTheMoviesShape) {
  // Each case takes the smaller of the two scales. For 640 × 400 on a portrait 768 × 1024, 768 /
  // 640 = 1.2 gives 768 × 480, centred at top (1024 − 480) / 2 = 272. For 160 × 120 on 1920 ×
  // 1080, 1080 / 120 = 9 gives 1440 × 1080 at left 240.
  const FitCase cases[] = {
      {640, 400, 1024, 768, {0, 64, 1024, 640}},
      {400, 400, 1024, 768, {128, 0, 768, 768}},  // a double product gives 767
      {640, 480, 1024, 768, {0, 0, 1024, 768}},
      {640, 400, 768, 1024, {0, 272, 768, 480}},
      {1, 1, 1024, 768, {128, 0, 768, 768}},
      {160, 120, 1920, 1080, {240, 0, 1440, 1080}},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.movieWidth << "x" << c.movieHeight << " on " << c.screenWidth << "x"
                                    << c.screenHeight);
    const FullScreenRect r = FitFullScreen(c.movieWidth, c.movieHeight, c.screenWidth, c.screenHeight);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.width, c.expected.width);
    EXPECT_EQ(r.height, c.expected.height);
  }
}

// A zero or negative width or height gives no shape to keep, so the whole screen is used.
TEST(FullScreenFitTest, AMovieWithoutASizeCoversTheScreen) {
  const FullScreenRect whole{0, 0, 1024, 768};
  EXPECT_EQ(FitFullScreen(0, 0, 1024, 768), whole);
  EXPECT_EQ(FitFullScreen(640, -1, 1024, 768), whole);
  EXPECT_EQ(FitFullScreen(-5, 400, 1024, 768), whole);
}

}  // namespace
