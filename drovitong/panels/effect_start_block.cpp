/*
 * Takes the pictures a start effect renders from, and later inserts the finished block, both on
 * the UI thread. Each call finds the object's first slot s and its placement there. The take only
 * copies, and the put checks everything it needs before it changes the project.
 */
#include "drovitong/panels/effect_start_block.h"

#include <algorithm>
#include <cmath>

#include "drovitong/document/tong_project.h"
#include "drovitong/panels/effect_picture_copy.h"
#include "drovitong/panels/effect_tables.h"

std::optional<EffectPictures> TakeStartEffectPictures(CTongProject& project, CTimelineObject& object) {
  const std::int32_t s = project.Slots().FirstSlotOf(&object);
  const CTimeSlot* slot = project.Slots().Slot(s);
  const CActionNode* node = slot != nullptr ? slot->FindPlacement(&object) : nullptr;
  if (node == nullptr) return std::nullopt;
  std::optional<EffectPictures> pictures = CopyPlacedPicture(object, *node);
  if (!pictures) return std::nullopt;
  // Without a slot s − 1, the under picture stays as CopyPlacedPicture made it.
  if (const CTimeSlot* previous = project.Slots().Slot(s - 1)) ReadBackStageUnder(project, *previous, *node, *pictures);
  return pictures;
}

CTimelineObject* PutStartEffectBlock(CTongProject& project, CTimelineObject& object, int effect,
                                     std::unique_ptr<CTimelineObject> block) {
  const StartEffect* table = FindStartEffect(effect);
  const std::int32_t s = project.Slots().FirstSlotOf(&object);
  const CTimeSlot* slot = project.Slots().Slot(s);
  const CActionNode* node = slot != nullptr ? slot->FindPlacement(&object) : nullptr;
  const int fps = project.Fps();
  const int frames = StartEffectFrameCount(effect, fps);
  // All refusals come before AddEffectBlock, so a null return leaves the project as it was.
  if (table == nullptr || node == nullptr || frames == 0 || block == nullptr) return nullptr;
  const std::int32_t x = node->x;
  const std::int32_t y = node->y;
  const std::int32_t transparent = node->transparent;
  block->SetName(EffectBlockName(table->blockFormat, object.Name()));
  CTimelineObject* put = project.AddEffectBlock(std::move(block), frames, x, y, s);
  if (put == nullptr) return nullptr;
  // seconds is 1, or 2 for effect 3: the object moves frames slots and 4 × seconds quarters later.
  const int seconds = frames / fps;
  project.ShiftLater(&object, frames, 4 * seconds);
  // The block's start is s in quarters: s = 30 at fps 15 gives round(30 ÷ 3.75) = 8.
  put->SetStart(static_cast<std::int32_t>(std::lround(s / (fps * 0.25))));
  put->SetLength(4 * seconds);
  put->SetTransparent(transparent);
  // Each of the block's slots gets the object's transparency on its placement.
  for (std::int32_t n = s; n < s + frames; ++n)
    if (CTimeSlot* at = project.Slots().Slot(n))
      if (CActionNode* placed = at->FindPlacement(put)) placed->transparent = transparent;
  object.Actions().front().text = table->actionText;
  return put;
}
