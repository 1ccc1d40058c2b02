/*
 * Adding or subtracting the stage origin, (30, 5) for any height, converts between placements and
 * rectangles, so PositionOf undoes SelectionOf.
 */
#include "drovitong/stage/stage_geometry.h"

StageRect StageGeometry::SelectionOf(int x, int y, int pictureWidth, int pictureHeight) const {
  const StagePoint origin = Origin();
  return {x + origin.x, y + origin.y, x + origin.x + pictureWidth, y + origin.y + pictureHeight};
}

StagePoint StageGeometry::PositionOf(const StageRect& selection) const {
  const StagePoint origin = Origin();
  return {selection.left - origin.x, selection.top - origin.y};
}
