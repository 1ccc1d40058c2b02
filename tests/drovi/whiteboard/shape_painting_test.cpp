// How shapes look: pixel checks on a white picture.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <functional>

#include "drovi/whiteboard/pen_shape.h"
#include "drovi/whiteboard/shape_list.h"
#include "drovi/whiteboard/text_caption.h"

namespace {

// White is the canvas colour and black the default pen colour, as the probes below show.
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);

// The painter is ended before returning, so every drawing call has reached the image.
QImage Paint(const std::function<void(QPainter&)>& draw, QColor background = kWhite) {
  QImage image(120, 120, QImage::Format_RGB32);
  image.fill(background);
  QPainter painter(&image);
  draw(painter);
  painter.end();
  return image;
}

// QRect's right() and bottom() are inclusive, so the loops visit exactly the area's pixels.
int CountPixels(const QImage& image, const QRect& area, const QColor& color) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) count += image.pixelColor(x, y) == color;
  return count;
}

// SetRect(10, 10, 20, 30) covers columns 10..19 and rows 10..29. Column 20 and row 30 stay white,
// and the default style leaves the inside at (15, 20) unfilled.
TEST(ShapePainting, ABoxLeavesOutItsRightAndBottomEdges) {
  CShapeList page;
  page.AddShape(kShapeBox, 10, 10, CShapeStyle{})->SetRect(10, 10, 20, 30);
  const QImage image = Paint([&](QPainter& p) { page.DrawAll(p); });
  struct Probe {
    int x, y;
    QColor color;
  };
  for (const Probe& probe : {Probe{10, 10, kBlack}, Probe{19, 10, kBlack}, Probe{10, 29, kBlack},
                             Probe{19, 29, kBlack}, Probe{15, 10, kBlack}, Probe{20, 10, kWhite},
                             Probe{10, 30, kWhite}, Probe{9, 9, kWhite}, Probe{15, 20, kWhite}}) {
    EXPECT_EQ(image.pixelColor(probe.x, probe.y), probe.color) << probe.x << "," << probe.y;
  }
  // The outline alone: 2 × 10 + 2 × 18 pixels.
  EXPECT_EQ(CountPixels(image, image.rect(), kBlack), 56);
}

// Each kind is drawn both hollow and filled. The rectangle is given from (90, 90) back to (10, 10)
// and must draw as the 10..90 square. Column 90 and beyond stay free of the blue pen.
TEST(ShapePainting, FilledShapesFillTheirInsideAndHollowOnesDoNot) {
  for (uint32_t kind : {kShapeBox, kShapeEllipse}) {
    for (bool hollow : {true, false}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " hollow " << hollow);
      CShapeStyle style;
      style.penColor = RgbRef(0, 0, 255);
      style.fillColor = RgbRef(255, 0, 0);
      style.hollow = hollow;
      CShapeList page;
      // Drawn from the bottom-right corner upward: the same figure.
      page.AddShape(kind, 90, 90, style)->SetRect(90, 90, 10, 10);
      const QImage image = Paint([&](QPainter& p) { page.DrawAll(p); });
      EXPECT_EQ(image.pixelColor(50, 50), hollow ? kWhite : QColor(255, 0, 0));
      EXPECT_EQ(image.pixelColor(89, 50), QColor(0, 0, 255));  // the last column inside
      EXPECT_GT(CountPixels(image, QRect(10, 48, 3, 4), QColor(0, 0, 255)), 0);  // left side
      EXPECT_EQ(CountPixels(image, QRect(90, 0, 30, 120), QColor(0, 0, 255)), 0);
      // (11, 11) lies inside a box but outside an ellipse's curve, so only a filled box paints it
      // red.
      EXPECT_EQ(image.pixelColor(11, 11), kind == kShapeBox && !hollow ? QColor(255, 0, 0) : kWhite);
    }
  }
}

// The highlighter combines its colour with what is below by AND. Yellow over white stays yellow,
// and yellow over the black pen stroke stays black.
TEST(ShapePainting, TheHighlighterAndsItsColourIntoThePage) {
  CShapeList page;
  CShapeStyle ink;
  ink.penWidth = 3;
  auto* stroke = static_cast<CPenShape*>(page.AddShape(kShapePen, 60, 10, ink));
  stroke->AddPoint(60, 110);
  CShapeStyle marker;
  marker.penColor = RgbRef(255, 255, 0);
  marker.penWidth = 15;
  auto* highlight = static_cast<CPenShape*>(page.AddShape(kShapeHighlighter, 20, 60, marker));
  highlight->AddPoint(100, 60);
  const QImage image = Paint([&](QPainter& p) { page.DrawAll(p); });
  EXPECT_EQ(image.pixelColor(40, 60), QColor(255, 255, 0));  // white below: yellow
  EXPECT_EQ(image.pixelColor(60, 60), kBlack);               // the black stroke shows through
  // (60, 30) is on the pen stroke above the highlight, and (40, 80) is below the highlight, away
  // from both strokes.
  EXPECT_EQ(image.pixelColor(60, 30), kBlack);
  EXPECT_EQ(image.pixelColor(40, 80), kWhite);
}

TEST(ShapePainting, DrawOffsetShiftsEveryShapeAndHiddenOnesStayOff) {
  CShapeList page;
  page.AddShape(kShapeBox, 0, 0, CShapeStyle{})->SetRect(50, 50, 60, 60);
  CShape* hidden = page.AddShape(kShapeBox, 0, 0, CShapeStyle{});
  hidden->SetRect(0, 0, 120, 120);
  hidden->SetHidden(true);
  const QImage image = Paint([&](QPainter& p) { page.DrawAllOffset(p, 40, 30); });
  EXPECT_EQ(image.pixelColor(10, 20), kBlack);
  EXPECT_EQ(image.pixelColor(50, 50), kWhite);
  EXPECT_EQ(image.pixelColor(0, 0), kWhite);
  EXPECT_EQ(CountPixels(image, image.rect(), kBlack), 36);
}

// A highlighted shape draws in grey 127 with a pen 5 wide. For a line at y = 50, rows 50 and 52
// are grey and row 55 is white.
TEST(ShapePainting, HighlightedShapesDrawInTheGreyPen) {
  CShapeList page;
  CShape* line = page.AddShape(kShapeLine, 10, 50, CShapeStyle{});
  line->SetRect(10, 50, 110, 50);
  line->SetHighlighted(true);
  const QImage image = Paint([&](QPainter& p) { page.DrawAll(p); });
  EXPECT_EQ(image.pixelColor(60, 50), QColor(127, 127, 127));
  EXPECT_EQ(image.pixelColor(60, 52), QColor(127, 127, 127));  // width 5
  EXPECT_EQ(image.pixelColor(60, 55), kWhite);
}

// The text is clipped to its rectangle (10, 10)–(70, 40). Every blue pixel in the image must lie
// inside it, and the long string must wrap onto a second line.
TEST(ShapePainting, TextStaysInsideItsRectangleInThePenColour) {
  CShapeStyle style;
  style.penColor = RgbRef(0, 0, 200);
  style.font.height = -16;
  CShapeList page;
  page.AddText(10, 10, 70, 40, "가나다라마바사아자차카타파하 가나다라마바사", style);
  const QImage image = Paint([&](QPainter& p) { page.DrawAll(p); });
  const int inside = CountPixels(image, QRect(10, 10, 60, 30), QColor(0, 0, 200));
  EXPECT_GT(inside, 20);
  EXPECT_EQ(CountPixels(image, image.rect(), QColor(0, 0, 200)), inside);
  // Word wrap: the second line has ink too.
  EXPECT_GT(CountPixels(image, QRect(10, 28, 60, 12), QColor(0, 0, 200)), 0);
}

}  // namespace

namespace {

// The stroke's thickness is counted down column 60 and must be within 1 of the pen width. With
// round ends and width 9, x = 93 is black and x = 96 white, while the corner (94, 64) lies about
// 5.7 from the end point, beyond the radius 4.5, and stays white.
TEST(ShapePainting, WideStrokesAreRoundAndAsWideAsTheirPen) {
  for (int width : {2, 5, 9, 30}) {
    SCOPED_TRACE(width);
    CShapeStyle style;
    style.penWidth = width;
    CShapeList page;
    auto* stroke = static_cast<CPenShape*>(page.AddShape(kShapePen, 30, 60, style));
    stroke->AddPoint(90, 60);
    const QImage image = Paint([&](QPainter& p) { page.DrawAll(p); });
    int thickness = 0;
    for (int y = 0; y < 120; ++y) thickness += image.pixelColor(60, y) == kBlack;
    EXPECT_NEAR(thickness, width, 1);
    // Round ends reach half the width beyond the end points, but not the corners.
    EXPECT_EQ(image.pixelColor(90 + width / 2 - 1, 60), kBlack);
    EXPECT_EQ(image.pixelColor(90 + width / 2 + 2, 60), kWhite);
    if (width >= 5) {
      EXPECT_EQ(image.pixelColor(90 + width / 2, 60 + width / 2), kWhite);
    }
  }
}

}  // namespace
