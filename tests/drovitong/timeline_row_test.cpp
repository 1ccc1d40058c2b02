// The timeline row of an object: the name box, the track and its strip,
// the span of each kind within the visible steps, the progress bar and the
// selection frame, at their pixels.
#include "drovitong/timeline/timeline_row.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "drovitong/timeline/audio_object.h"
#include "drovitong/timeline/block_object.h"
#include "drovitong/timeline/colorref.h"

namespace {

constexpr int kWidth = 505;

TimelineRowGeometry Geometry(int first = 0, int last = 40) {
  TimelineRowGeometry geometry;
  geometry.x = 5;
  geometry.y = 0;
  geometry.width = 500;
  geometry.firstStep = first;
  geometry.lastStep = last;
  geometry.documentLength = 80;
  return geometry;
}

QImage Draw(const CTimelineObject& object, const TimelineRowGeometry& geometry, const QImage& icon = {}) {
  QImage image(kWidth, kRowHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  object.DrawRow(painter, geometry, icon);
  painter.end();
  return image;
}

QColor At(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

// The columns of a row of the image that show the colour.
std::pair<int, int> Columns(const QImage& image, int y, const QColor& colour) {
  int first = -1;
  int last = -1;
  for (int x = 0; x < image.width(); ++x) {
    if (At(image, x, y) != colour) continue;
    if (first < 0) first = x;
    last = x;
  }
  return {first, last};
}

TEST(TimelineRowTest, AMoviesOrAudioObjectsSpanReachesPastItsLastStep) {
  CAudioObject object;
  object.SetName("음악");
  object.SetStart(10);
  object.SetLength(6);
  QImage icon(20, 20, QImage::Format_RGB32);
  icon.fill(QColor(255, 0, 255));
  const QImage row = Draw(object, Geometry(), icon);
  // Name box, not selected: dark with the icon at (3, 3).
  EXPECT_EQ(At(row, 5, 0), FromColorRef(kRowDark));
  EXPECT_EQ(At(row, 164, 24), FromColorRef(kRowDark));
  EXPECT_EQ(At(row, 8, 3), QColor(255, 0, 255));
  EXPECT_EQ(At(row, 27, 22), QColor(255, 0, 255));
  EXPECT_EQ(At(row, 28, 23), FromColorRef(kRowDark));
  // The span: steps 10 to 16 from x = 165, 8 pixels a step, one step more.
  EXPECT_EQ(Columns(row, 1, FromColorRef(kRowSoundSpan)), std::make_pair(165 + 80, 165 + 128 + 8 - 1));
  EXPECT_EQ(Columns(row, 11, FromColorRef(kRowSoundSpan)), std::make_pair(165 + 80, 165 + 128 + 8 - 1));
  EXPECT_EQ(At(row, 250, 0), FromColorRef(kRowDark));
  EXPECT_EQ(At(row, 250, 12), FromColorRef(kRowDark));
  // The strip, rows 14 to 21, and the progress bar in it: 10/80 to 16/80 of
  // the 340 pixels after the name box.
  EXPECT_EQ(At(row, 400, 14), FromColorRef(kRowLight));
  EXPECT_EQ(At(row, 400, 21), FromColorRef(kRowLight));
  EXPECT_EQ(At(row, 400, 22), FromColorRef(kRowDark));
  EXPECT_EQ(Columns(row, 16, FromColorRef(kRowProgress)), std::make_pair(165 + 42, 165 + 68 - 1));
  EXPECT_EQ(Columns(row, 19, FromColorRef(kRowProgress)), std::make_pair(165 + 42, 165 + 68 - 1));
  EXPECT_EQ(Columns(row, 20, FromColorRef(kRowProgress)).first, -1);
}

TEST(TimelineRowTest, APicturesSpanEndsAtItsLastStepAndTheSelectedRowIsFramed) {
  CBlockObject object;
  object.SetStart(0);
  object.SetLength(6);
  object.SetSelected(true);
  const QImage row = Draw(object, Geometry());
  EXPECT_EQ(Columns(row, 5, FromColorRef(kRowPictureSpan)), std::make_pair(165, 165 + 48 - 1));
  // Selected: a light name box and a green two-pixel frame around the row.
  EXPECT_EQ(At(row, 20, 22), FromColorRef(kRowLight));
  for (const QPoint point : {QPoint(5, 0), QPoint(6, 12), QPoint(504, 24), QPoint(300, 1), QPoint(300, 23)})
    EXPECT_EQ(At(row, point.x(), point.y()), FromColorRef(kRowSelectedFrame)) << point.x() << "," << point.y();
  EXPECT_EQ(At(row, 7, 12), FromColorRef(kRowLight));
}

TEST(TimelineRowTest, ASpanOutsideTheVisibleStepsIsNotDrawn) {
  struct Case {
    int start;
    int length;
    int first;
    int last;
    std::optional<std::pair<int, int>> edges;
  };
  const Case cases[] = {
      {0, 10, 20, 60, std::nullopt},            // ends before the window
      {61, 10, 20, 60, std::nullopt},           // starts after it
      {10, 20, 20, 60, std::make_pair(165, 165 + 80 + 8)},  // cut at the left
      {50, 30, 20, 60, std::make_pair(165 + 240, 165 + 320 + 8)},  // cut at its right
      {70, 20, 60, 90, std::make_pair(165 + 80, 165 + 160)},        // cut at the document's end (80)
      {81, 10, 60, 95, std::nullopt},                                // wholly past the end
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimelineSpanEdges(Geometry(c.first, c.last), c.start, c.length, kRowStepPixels), c.edges)
        << c.start << "+" << c.length;
  }
}

}  // namespace
