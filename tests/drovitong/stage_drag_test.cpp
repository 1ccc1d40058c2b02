// The stage's place in the view and the drag and arrow-key rules.
#include "drovitong/stage/stage_drag.h"

#include <gtest/gtest.h>

namespace {

// A 640 × 480 stage is used where the stage size does not change the result.
constexpr StageGeometry kGeometry{.width = 640, .height = 480};

TEST(StageGeometry, TheStageSitsThirtyInAndAQuarterOfTheSpareHeightDown) {
  struct Case {
    int height, areaHeight, stageTop;
  };
  // In every case the area is 20 taller than the stage and the top is 20 / 4 = 5.
  for (const Case& c : {Case{480, 500, 5}, Case{240, 260, 5}, Case{3, 23, 5}}) {
    const StageGeometry geometry{.width = 100, .height = c.height};
    EXPECT_EQ(geometry.AreaHeight(), c.areaHeight);
    EXPECT_EQ(geometry.StageTop(), c.stageTop);
    EXPECT_EQ(geometry.Origin(), (StagePoint{30, c.stageTop}));
  }
}

TEST(StageGeometry, SelectionAndPositionMapBothWays) {
  // Selection = position + origin (30, 5): (−20 + 30, 7 + 5) = (10, 12), and (10 + 320, 12 + 240)
  // = (330, 252).
  const StageRect selection = kGeometry.SelectionOf(-20, 7, 320, 240);
  EXPECT_EQ(selection, (StageRect{10, 12, 330, 252}));
  EXPECT_EQ(kGeometry.PositionOf(selection), (StagePoint{-20, 7}));
}

TEST(StageDrag, ADragMovesByTheMouseDeltaAndMovesTheObjectOnRelease) {
  CStageDrag drag(kGeometry);
  // The offset builds from the press point: (230, 190) − (200, 200) = (30, −10), so (100, 50)
  // becomes (130, 40).
  drag.Select(kGeometry.SelectionOf(100, 50, 320, 240));
  EXPECT_TRUE(drag.Press({200, 200}));
  EXPECT_TRUE(drag.Move({210, 195}, true));
  EXPECT_TRUE(drag.Move({230, 190}, true));
  EXPECT_EQ(drag.Selection(), kGeometry.SelectionOf(130, 40, 320, 240));
  // Release uses its own point, giving (231 − 200, 192 − 200) = (31, −8) and (131, 42).
  EXPECT_EQ(drag.Release({231, 192}), (StagePoint{131, 42}));
  EXPECT_FALSE(drag.IsDragging());
  // After a release ends the drag, a second release reports no move.
  EXPECT_EQ(drag.Release({300, 300}), std::nullopt);
}

TEST(StageDrag, AMoveWithoutTheButtonEndsTheDragWithoutAMove) {
  CStageDrag drag(kGeometry);
  drag.Select(kGeometry.SelectionOf(0, 0, 10, 10));
  ASSERT_TRUE(drag.Press({50, 50}));
  // A move with the button up cancels the drag and restores the selection it started from.
  EXPECT_FALSE(drag.Move({60, 60}, false));
  EXPECT_EQ(drag.Release({70, 70}), std::nullopt);
  EXPECT_EQ(drag.Selection(), kGeometry.SelectionOf(0, 0, 10, 10));
}

TEST(StageDrag, WithoutASelectionNothingMoves) {
  CStageDrag drag(kGeometry);
  EXPECT_FALSE(drag.Press({50, 50}));
  EXPECT_FALSE(drag.Move({60, 60}, true));
  EXPECT_EQ(drag.Release({60, 60}), std::nullopt);
  EXPECT_EQ(drag.Arrow(1, 0), std::nullopt);
}

TEST(StageDrag, ArrowKeysMoveOnePixelAtOnce) {
  struct Case {
    int dx, dy;
    StagePoint position;
  };
  // Each arrow step moves the position by exactly its dx, dy from (10, 20).
  for (const Case& c : {Case{-1, 0, {9, 20}}, Case{0, -1, {10, 19}}, Case{1, 0, {11, 20}}, Case{0, 1, {10, 21}}}) {
    CStageDrag drag(kGeometry);
    drag.Select(kGeometry.SelectionOf(10, 20, 5, 5));
    EXPECT_EQ(drag.Arrow(c.dx, c.dy), c.position);
    EXPECT_EQ(drag.Selection(), kGeometry.SelectionOf(c.position.x, c.position.y, 5, 5));
  }
}

TEST(StageDrag, WhileBusyEveryEditIsRefusedAndADragIsPutBack) {
  CStageDrag drag(kGeometry);
  const StageRect start = kGeometry.SelectionOf(10, 20, 5, 5);
  drag.Select(start);
  ASSERT_TRUE(drag.Press({100, 100}));
  drag.Move({140, 120}, true);
  // Going busy mid-drag drops the drag and puts back the starting selection; edits are refused
  // until busy is cleared.
  drag.SetBusy(true);
  EXPECT_FALSE(drag.IsDragging());
  EXPECT_EQ(drag.Selection(), start);
  EXPECT_EQ(drag.Release({150, 150}), std::nullopt);
  EXPECT_FALSE(drag.Press({100, 100}));
  EXPECT_EQ(drag.Arrow(1, 0), std::nullopt);
  drag.SetBusy(false);
  EXPECT_EQ(drag.Arrow(1, 0), (StagePoint{11, 20}));
}

}  // namespace
