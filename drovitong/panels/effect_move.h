#pragma once
// The effect panel's moves, free of widgets: where the move-in start
// effects 4–11 begin (just outside the stage on the effect's side) and a
// planned move laid on an object's placements.
#include <cstdint>
#include <optional>

class CSlotChain;
class CTimelineObject;

struct MovePoint {
  int x = 0;
  int y = 0;
};

// The start point of move-in effect 4 … 11 for an object of width × height
// standing at (x, y) on a stage of stageWidth × stageHeight; nothing for
// any other effect.
std::optional<MovePoint> MoveInStartPoint(int effect, int x, int y, int width, int height, int stageWidth,
                                          int stageHeight);

// From slot `from` on, while the object is placed: slot i of the move
// (i = 0 … duration − 1) stands at start + trunc(i × step), move state 1
// on the first and 2 after; the slots after it stand at the target with
// move state 2, up to the next slot where another move starts. Every slot
// walked gets marker 1. False, nothing changed, for a duration below 1 or
// an object not placed at `from`.
bool ApplyMovePlan(CSlotChain& chain, const CTimelineObject& object, std::int32_t from, MovePoint start,
                   MovePoint target, int duration);
