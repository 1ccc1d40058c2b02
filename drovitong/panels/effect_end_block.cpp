/*
 * Prepares and places an end-effect block for an object at slot c. TakeEndEffectPictures copies
 * the object's placed picture and reads back the stage under it. PutEndEffectBlock adds the
 * rendered block to the project and hides the object from c until the next move. Both give nothing
 * back when the object has no placement at c.
 */
#include "drovitong/panels/effect_end_block.h"

#include <cmath>

#include "drovitong/document/tong_project.h"
#include "drovitong/panels/effect_actions.h"
#include "drovitong/panels/effect_picture_copy.h"
#include "drovitong/panels/effect_tables.h"

namespace {

CActionNode* PlacementAt(CTongProject& project, const CTimelineObject& object, std::int32_t number) {
  CTimeSlot* slot = project.Slots().Slot(number);
  return slot != nullptr ? slot->FindPlacement(&object) : nullptr;
}

}  // namespace

std::optional<EffectPictures> TakeEndEffectPictures(CTongProject& project, CTimelineObject& object,
                                                    std::int32_t c) {
  CTimeSlot* slot = project.Slots().Slot(c);
  CActionNode* node = slot != nullptr ? slot->FindPlacement(&object) : nullptr;
  if (node == nullptr) return std::nullopt;
  std::optional<EffectPictures> pictures = CopyPlacedPicture(object, *node);
  if (!pictures) return std::nullopt;
  // The stage behind the object: its own placement is left out for the one
  // composition and given back at once.
  const std::int32_t hidden = node->hidden;
  // The original hidden value is put back right after, so the placement ends unchanged.
  node->hidden = 1;
  ReadBackStageUnder(project, *slot, *node, *pictures);
  node->hidden = hidden;
  return pictures;
}

CTimelineObject* PutEndEffectBlock(CTongProject& project, CTimelineObject& object, int effect, std::int32_t c,
                                   std::unique_ptr<CTimelineObject> block) {
  const EndEffect* table = FindEndEffect(effect);
  const CActionNode* node = PlacementAt(project, object, c);
  const int fps = project.Fps();
  const int frames = EndEffectFrameCount(effect, fps);
  // Every check runs before any change. When one fails, the block is simply destroyed with its
  // unique_ptr.
  if (table == nullptr || node == nullptr || frames == 0 || block == nullptr) return nullptr;
  const std::int32_t x = node->x;
  const std::int32_t y = node->y;
  block->SetName(EffectBlockName(table->blockFormat, object.Name()));
  CTimelineObject* put = project.AddEffectBlock(std::move(block), frames, x, y, c);
  if (put == nullptr) return nullptr;
  // The start is c divided by a quarter of the fps, rounded. Example: at 20 fps, c = 40 gives 40 /
  // 5 = 8.
  put->SetStart(static_cast<std::int32_t>(std::lround(c / (fps * 0.25))));
  put->SetLength(4);
  RemoveEntriesAt(object, c);
  // The same walk as the panel's move walk: hide from c until the object is unplaced or a move
  // starts.
  for (std::int32_t number = c;; ++number) {
    CActionNode* walked = PlacementAt(project, object, number);
    if (walked == nullptr || (number > c && walked->moveState == 1)) break;
    walked->hidden = 1;
  }
  if (effect >= 6) project.ShiftLater(&object, frames, 4);
  // Earlier entries at c were removed above, and this one is appended at the end rather than
  // inserted by slot.
  object.Actions().push_back(ActionEntry{EndEffectCode(effect), c, table->actionText});
  return put;
}
