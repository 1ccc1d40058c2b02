// The preview window: the picture fitted inside it keeping its proportions,
// a one-colour movie painted inside the fit with black around it, playback
// that advances and a stop that goes back to the start, and a sequence
// whose frames a worker publishes and the window paints.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "drovitong/panels/preview_fit.h"
#include "drovitong/panels/preview_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_clock.h"

namespace {

// Each channel may differ by up to 23, because the movie colour comes back after being encoded and
// decoded.
bool Near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 && std::abs(a.blue() - b.blue()) < 24;
}

TEST(PreviewFit, KeepsTheProportionsAndCentres) {
  struct Case {
    QSize picture;
    QSize client;
    QRect fit;
  };
  // 640x480 in 300x300 scales to 300x225, centred at y = (300 - 225) / 2 = 37. In 400x200 it
  // becomes 266x200 at x = 67. A picture of width 0 fills the whole client.
  const Case cases[] = {{{640, 480}, {300, 300}, {0, 37, 300, 225}},
                        {{640, 480}, {400, 200}, {67, 0, 266, 200}},
                        {{0, 480}, {400, 200}, {0, 0, 400, 200}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.client.width() << "x" << c.client.height());
    EXPECT_EQ(FitPreviewPicture(c.picture, c.client), c.fit);
  }
}

TEST(PreviewWindowThreads, PlaysAOneColourMovieInsideTheFitAndStopsAtTheStart) {
  CTempDir dir;
  MediaFixtureOptions options;
  options.seconds = 3;
  options.videoSource = "color=c=0x3060c0";
  const std::string movie = MakeMediaFixture(dir.Path(), MediaFixture::AviXvidAc3, options);
  ASSERT_FALSE(movie.empty());

  CPreviewWindow window(SteadyClock());
  window.resize(400, 200);
  window.show();
  ASSERT_TRUE(window.OpenMovie(movie)) << window.LastError();
  EXPECT_EQ(window.Kind(), EPreviewKind::kMovieFile);
  // This is the 400x200 fit from the case table, 67 to 333 across.
  EXPECT_EQ(window.PictureRect(), QRect(67, 0, 266, 200));
  const QColor colour(0x30, 0x60, 0xC0);
  // The first frame shows up some time after OpenMovie, so events are processed until the centre
  // pixel takes the movie colour.
  ASSERT_TRUE(ProcessEventsUntil([&] { return Near(window.grab().toImage().pixel(200, 100), colour); }));
  const QImage picture = window.grab().toImage();
  // x = 30 and x = 370 lie outside the fit from 67 to 333, so they show the black border.
  EXPECT_EQ(QColor(picture.pixel(30, 100)), QColor(Qt::black));
  EXPECT_EQ(QColor(picture.pixel(370, 100)), QColor(Qt::black));

  window.Play();
  EXPECT_TRUE(window.IsRunning());
  EXPECT_TRUE(ProcessEventsUntil([&] { return window.Position() > 5000000; }));
  window.Stop();
  EXPECT_FALSE(window.IsRunning());
  // Stop also takes the position back to 0.
  EXPECT_EQ(window.Position(), 0);
}

TEST(PreviewWindowThreads, PaintsTheSequencesPublishedFrameAtTheCorner) {
  CVirtualClock clock;
  CPreviewWindow window(clock);
  window.resize(200, 100);
  window.show();
  // A 0 in the second argument is refused.
  ASSERT_FALSE(window.ShowSequence(5, 0, [](int) { return QImage(); }));
  ASSERT_TRUE(window.ShowSequence(5, 25, [](int frame) {
    QImage picture(20, 10, QImage::Format_RGB32);
    // The red channel is 40 * frame. The last of five frames, index 4, paints red 160.
    picture.fill(QColor(40 * frame, 200, 0));
    return picture;
  }));
  window.Play();
  ASSERT_TRUE(ProcessEventsUntil([&] { return !window.IsRunning(); }));
  // Once playback has stopped, the picture left is frame 4, (160, 200, 0).
  ASSERT_TRUE(ProcessEventsUntil([&] { return QColor(window.grab().toImage().pixel(5, 5)) == QColor(160, 200, 0); }));
  // The picture is 20x10 at the corner, so x = 30 lies beyond it and stays black.
  EXPECT_EQ(QColor(window.grab().toImage().pixel(30, 5)), QColor(Qt::black));
}

}  // namespace
