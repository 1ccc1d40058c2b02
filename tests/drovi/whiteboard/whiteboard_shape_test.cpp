// The selection frame: its handles, their cursors and what dragging them does.
#include "drovi/whiteboard/whiteboard_shape.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "drovi/whiteboard/shape.h"

namespace {

// HandleAt returns 0 while the frame is inactive. Set normalises reversed corners, so (200, 300,
// 100, 100) becomes (100, 100, 200, 300).
TEST(WhiteboardShape, HandlesSitOnTheNormalisedRectangle) {
  CWhiteboardShape frame;
  EXPECT_EQ(frame.HandleAt(100, 100), 0);  // inactive
  frame.Set({200, 300, 100, 100}, kShapeBox);
  EXPECT_EQ(frame.Rect(), (CShapeRect{100, 100, 200, 300}));
  struct Case {
    int x, y, handle, cursor;
  };
  // Opposite handles share a cursor code (1 and 5, 2 and 6, 3 and 7, 4 and 8). A point up to 10
  // pixels from a handle on each axis still hits it, as (110, 90) does for handle 1, while (111,
  // 100) misses.
  for (const Case& c : {Case{100, 100, 1, 1016}, Case{150, 100, 2, 1014}, Case{200, 100, 3, 1017},
                        Case{200, 200, 4, 1013}, Case{200, 300, 5, 1016}, Case{150, 300, 6, 1014},
                        Case{100, 300, 7, 1017}, Case{100, 200, 8, 1013}, Case{150, 200, 9, 1015},
                        Case{110, 90, 1, 1016}, Case{111, 100, 0, 0}, Case{150, 250, 0, 0}}) {
    EXPECT_EQ(frame.Hover(c.x, c.y), c.cursor) << c.x << "," << c.y;
    EXPECT_EQ(frame.CurrentHandle(), c.handle) << c.x << "," << c.y;
  }
  // After Clear, Hover finds no handle and returns 0 again.
  frame.Clear();
  EXPECT_EQ(frame.Hover(100, 100), 0);
}

TEST(WhiteboardShape, ALineHasItsEndsAndItsMiddle) {
  CWhiteboardShape frame;
  // For a line the corners are kept as given: the start (200, 200) is handle 1, the end (100, 100)
  // is handle 5, and the midpoint is 9. The other box corners and edge midpoints hit nothing.
  frame.Set({200, 200, 100, 100}, kShapeLine);
  EXPECT_EQ(frame.HandleAt(200, 200), 1);
  EXPECT_EQ(frame.HandleAt(100, 100), 5);
  EXPECT_EQ(frame.HandleAt(150, 150), 9);
  EXPECT_EQ(frame.HandleAt(100, 200), 0);
  EXPECT_EQ(frame.HandleAt(150, 200), 0);
}

TEST(WhiteboardShape, DraggingAHandleMovesItsEdges) {
  struct Case {
    int handle;
    CShapeRect expected;
  };
  const CShapeRect start{100, 100, 200, 200};
  for (const Case& c : {Case{1, {105, 97, 200, 200}}, Case{2, {100, 97, 200, 200}},
                        Case{3, {100, 97, 205, 200}}, Case{4, {100, 100, 205, 200}},
                        Case{5, {100, 100, 205, 197}}, Case{6, {100, 100, 200, 197}},
                        Case{7, {105, 100, 200, 197}}, Case{8, {105, 100, 200, 200}},
                        Case{9, {105, 97, 205, 197}}}) {
    CWhiteboardShape frame;
    frame.Set(start, kShapeEllipse);
    const QPoint point = frame.HandlePoint(c.handle);
    // Hovering first makes this handle current, which BeginDrag then uses.
    ASSERT_EQ(frame.Hover(point.x(), point.y()), CWhiteboardShape::CursorOfHandle(c.handle));
    frame.BeginDrag(point.x(), point.y());
    // The result follows the net offset from the BeginDrag point, (+5, −3), not the sum of the
    // steps. Handle 1 gives (105, 97, 200, 200).
    frame.DragTo(point.x() + 2, point.y() - 1);
    frame.DragTo(point.x() + 5, point.y() - 3);
    EXPECT_EQ(frame.Rect(), c.expected) << "handle " << c.handle;
  }
}

TEST(WhiteboardShape, TheFrameIsDrawnShiftedByTheScrollOffset) {
  CWhiteboardShape frame;
  frame.Set({60, 60, 100, 100}, kShapeBox);
  // With scroll (20, 30) the rect (60, 60, 100, 100) is drawn at (40, 30) to (80, 70) in the
  // image.
  frame.SetScroll(20, 30);
  QImage image(120, 120, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    frame.Draw(painter);
  }
  const QColor grey(180, 180, 180);
  // (60, 30) lies on the shifted top edge, and (60, 50) is inside the frame, which stays unfilled.
  // (30, 40) is 10 pixels from the corner (40, 30) on each axis, inside the top-left handle's
  // square.
  EXPECT_EQ(image.pixelColor(60, 30), grey);  // on the frame's top edge
  EXPECT_EQ(image.pixelColor(60, 50), Qt::white);
  EXPECT_EQ(image.pixelColor(30, 30 + 10), grey);  // the top-left handle's square
  frame.Clear();
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    frame.Draw(painter);
  }
  // A cleared frame draws nothing.
  EXPECT_EQ(image.pixelColor(60, 30), Qt::white);
}

}  // namespace
