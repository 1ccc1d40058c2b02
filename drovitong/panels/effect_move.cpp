/*
 * Turns a chosen move effect into positions on an object's placements. MoveInStartPoint picks an
 * off-stage start for effects 4–11. ApplyMovePlan lays PlanMove's positions over consecutive slots
 * from `from`, then holds the target until the object is no longer placed or another move begins.
 */
#include "drovitong/panels/effect_move.h"

#include "drovitong/panels/effect_math.h"
#include "drovitong/timeline/time_slot.h"
#include "drovitong/timeline/timeline_object.h"

std::optional<MovePoint> MoveInStartPoint(int effect, int x, int y, int width, int height, int stageWidth,
                                          int stageHeight) {
  // Effects 4–7 keep the object's other coordinate and enter from one edge. Effects 8–11 enter
  // from a corner. Either way, the offsets of width or height put the whole object just off the
  // stage.
  switch (effect) {
    case 4: return MovePoint{stageWidth, y};
    case 5: return MovePoint{-width, y};
    case 6: return MovePoint{x, -height};
    case 7: return MovePoint{x, stageHeight};
    case 8: return MovePoint{-width, -height};
    case 9: return MovePoint{stageWidth, stageHeight};
    case 10: return MovePoint{-width, stageHeight};
    case 11: return MovePoint{stageWidth, -height};
    default: return std::nullopt;
  }
}

bool ApplyMovePlan(CSlotChain& chain, const CTimelineObject& object, std::int32_t from, MovePoint start,
                   MovePoint target, int duration) {
  const auto plan = PlanMove(start.x, start.y, target.x, target.y, duration);
  CTimeSlot* first = chain.Slot(from);
  if (!plan || first == nullptr || first->FindPlacement(&object) == nullptr) return false;
  const MoveSlot after = MoveTarget(target.x, target.y);
  // The walk ends at the first slot that is missing or has no placement of the object, so a gap in
  // the placements ends the move there.
  for (std::int32_t number = from;; ++number) {
    CTimeSlot* slot = chain.Slot(number);
    CActionNode* node = slot != nullptr ? slot->FindPlacement(&object) : nullptr;
    if (node == nullptr) break;
    const auto i = static_cast<std::size_t>(number - from);
    const bool moving = i < plan->size();
    // This is tested only after the plan has run out, so a move state 1 on a slot inside the
    // planned range is overwritten rather than treated as a stop.
    if (!moving && node->moveState == 1) break;  // a later move starts here
    const MoveSlot& at = moving ? (*plan)[i] : after;
    node->x = at.x;
    node->y = at.y;
    node->moveState = at.state;
    node->marker = 1;
  }
  return true;
}
