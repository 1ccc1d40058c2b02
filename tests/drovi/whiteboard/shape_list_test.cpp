// One page of shapes: what a click selects, what hiding and deleting leave.
#include "drovi/whiteboard/shape_list.h"

#include <gtest/gtest.h>

#include "drovi/whiteboard/pen_shape.h"
#include "drovi/whiteboard/picture_shape.h"
#include "drovi/whiteboard/text_caption.h"

namespace {

// AddShape takes only the starting point, so SetRect supplies both corners afterwards.
CShape* AddBox(CShapeList& page, int left, int top, int right, int bottom) {
  CShape* shape = page.AddShape(kShapeBox, left, top, CShapeStyle{});
  shape->SetRect(left, top, right, bottom);
  return shape;
}

// Both boxes cover (60, 60), and the box added later is returned.
TEST(ShapeListHitTest, TheNewestShapeUnderThePointWins) {
  CShapeList page;
  CShape* older = AddBox(page, 10, 10, 100, 100);
  CShape* newer = AddBox(page, 50, 50, 150, 150);
  EXPECT_EQ(page.HitTest(60, 60), newer);
  EXPECT_EQ(page.HitTest(20, 20), older);
  EXPECT_EQ(page.HitTest(120, 120), newer);
  // Here a point outside every shape returns nullptr.
  EXPECT_EQ(page.HitTest(200, 200), nullptr);
  // The right and bottom edges lie outside.
  EXPECT_EQ(page.HitTest(150, 60), nullptr);
  // (149, 149) is the last pixel inside a box whose right and bottom edges are 150.
  EXPECT_EQ(page.HitTest(149, 149), newer);
}

// Hidden shapes are skipped even when they are newer. Pen and highlighter strokes are never
// returned, not even at one of their own points such as (40, 40).
TEST(ShapeListHitTest, HiddenShapesAndStrokesAreNeverHit) {
  CShapeList page;
  CShape* box = AddBox(page, 10, 10, 100, 100);
  CShape* cover = AddBox(page, 10, 10, 100, 100);
  cover->SetHidden(true);
  EXPECT_EQ(page.HitTest(50, 50), box);
  box->SetHidden(true);
  EXPECT_EQ(page.HitTest(50, 50), nullptr);

  CShapeList strokes;
  for (uint32_t kind : {kShapePen, kShapeHighlighter}) {
    auto* pen = static_cast<CPenShape*>(strokes.AddShape(kind, 40, 40, CShapeStyle{}));
    for (int i = 0; i < 50; ++i) pen->AddPoint(40 + i, 40 + i);
  }
  EXPECT_EQ(strokes.HitTest(40, 40), nullptr);
  EXPECT_EQ(strokes.HitTest(60, 60), nullptr);
}

TEST(ShapeListHitTest, ShapesDrawnLeftwardOrUpwardAreHit) {
  struct Case {
    int fromX, fromY, toX, toY;
  };
  // Each case starts at a different corner and ends at the opposite one, so the rectangle's
  // corners are given in reverse on at least one axis. Hit testing must still treat it as the
  // 10..100 square.
  for (const Case& c : {Case{100, 100, 10, 10}, Case{100, 10, 10, 100}, Case{10, 100, 100, 10}}) {
    for (uint32_t kind : {kShapeLine, kShapeBox, kShapeEllipse}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " from " << c.fromX << "," << c.fromY);
      CShapeList page;
      CShape* shape = page.AddShape(kind, c.fromX, c.fromY, CShapeStyle{});
      shape->SetRect(c.fromX, c.fromY, c.toX, c.toY);
      EXPECT_EQ(page.HitTest(50, 50), shape);
      page.HitTest(50, 50)->SetHidden(true);  // the delete command
      EXPECT_EQ(page.HitTest(50, 50), nullptr);
    }
  }
}

// A new shape copies the given style. Identifiers count from 1 in the order shapes are added.
// Kinds AddShape cannot make (picture, 0, 8) return nullptr and add nothing, so the count stays 4.
TEST(ShapeList, NewShapesTakeTheStyleAndNumbersFromOne) {
  CShapeStyle style;
  style.penColor = 0x0000FF;
  style.fillColor = 0x00FF00;
  style.penWidth = 4;
  style.hollow = false;
  style.font.height = -20;
  CShapeList page;
  CShape* pen = page.AddShape(kShapePen, 5, 6, style);
  CShape* box = page.AddShape(kShapeEllipse, 7, 8, style);
  CShape* text = page.AddShape(kShapeText, 9, 10, style);
  CShape* marker = page.AddShape(kShapeHighlighter, 1, 2, style);
  EXPECT_EQ(page.AddShape(kShapePicture, 0, 0, style), nullptr);
  EXPECT_EQ(page.AddShape(0, 0, 0, style), nullptr);
  EXPECT_EQ(page.AddShape(8, 0, 0, style), nullptr);
  ASSERT_EQ(page.Count(), 4u);

  EXPECT_EQ(pen->Id(), 1u);
  EXPECT_EQ(box->Id(), 2u);
  EXPECT_EQ(text->Id(), 3u);
  EXPECT_EQ(marker->Id(), 4u);
  // A new stroke starts with its starting point as its first point, and a new ellipse starts as
  // the one-point rectangle (7, 8, 7, 8).
  EXPECT_EQ(static_cast<CPenShape*>(pen)->Points(), std::vector<QPoint>{QPoint(5, 6)});
  EXPECT_FALSE(static_cast<CPenShape*>(pen)->Highlighter());
  EXPECT_TRUE(static_cast<CPenShape*>(marker)->Highlighter());
  EXPECT_EQ(pen->PenWidth(), 4);
  EXPECT_EQ(box->Rect(), (CShapeRect{7, 8, 7, 8}));
  EXPECT_EQ(box->FillColor(), 0x00FF00u);
  EXPECT_FALSE(box->Hollow());
  EXPECT_EQ(text->Rect().left, 9);
  EXPECT_EQ(text->Rect().top, 10);
  EXPECT_EQ(text->PenColor(), 0x0000FFu);
  EXPECT_EQ(text->Font().height, -20);
}

// AddBlankPicture places the picture at (0, 0) with the given size.
TEST(ShapeList, HidingAllButPicturesKeepsEveryPicture) {
  CShapeList page;
  AddBox(page, 0, 0, 10, 10);
  CPictureShape* first = page.AddBlankPicture(20, 10);
  page.AddText(0, 0, 50, 50, "글", CShapeStyle{});
  CPictureShape* second = page.AddBlankPicture(5, 5);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->Rect(), (CShapeRect{0, 0, 20, 10}));
  page.HideAllButPictures();
  for (const auto& shape : page.Shapes()) EXPECT_EQ(shape->Hidden(), shape->Kind() != kShapePicture);
  // Both pictures cover (2, 2), and the newer 5 × 5 one wins. The box under them is hidden now.
  EXPECT_EQ(page.HitTest(2, 2), second);
  // HideAll hides the pictures too, and DeleteAll then removes every shape.
  page.HideAll();
  EXPECT_EQ(page.HitTest(2, 2), nullptr);
  page.DeleteAll();
  EXPECT_EQ(page.Count(), 0u);
}

// A picture that cannot be loaded, or a blank picture with zero width, returns nullptr and leaves
// the list empty.
TEST(ShapeList, PicturesThatDoNotLoadAddNothing) {
  CShapeList page;
  EXPECT_EQ(page.AddPicture("/no/such/picture.jpg"), nullptr);
  EXPECT_EQ(page.AddBlankPicture(0, 10), nullptr);
  EXPECT_EQ(page.Count(), 0u);
}

// Moving by (5, −6) shifts a box's four edges: 10, 20, 30, 40 becomes 15, 14, 35, 34. A stroke
// moves each of its points instead, and its rectangle stays the empty default.
TEST(ShapeMove, RectanglesMoveTheirEdgesAndStrokesTheirPoints) {
  CShapeList page;
  CShape* box = AddBox(page, 10, 20, 30, 40);
  auto* pen = static_cast<CPenShape*>(page.AddShape(kShapePen, 1, 2, CShapeStyle{}));
  pen->AddPoint(3, 4);
  box->Move(5, -6);
  pen->Move(5, -6);
  EXPECT_EQ(box->Rect(), (CShapeRect{15, 14, 35, 34}));
  EXPECT_EQ(pen->Points(), (std::vector<QPoint>{QPoint(6, -4), QPoint(8, -2)}));
  EXPECT_EQ(pen->Rect(), CShapeRect{});
}

}  // namespace
