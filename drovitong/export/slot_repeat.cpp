/*
 * Placements are compared pairwise in list order, so the same placements listed in another order
 * do not count as a repeat.
 */
#include "drovitong/export/slot_repeat.h"

#include <algorithm>

#include "drovitong/timeline/time_slot.h"

namespace {

bool DrawsAlike(const CActionNode& a, const CActionNode& b) {
  return a.object == b.object && a.movieFrame == b.movieFrame && a.frameIndex == b.frameIndex &&
         a.rasterOperation == b.rasterOperation && a.x == b.x && a.y == b.y && a.hidden == b.hidden &&
         a.blackAndWhite == b.blackAndWhite && a.transparent == b.transparent;
}

}  // namespace

bool SlotRepeatsMoviePicture(const CTimeSlot& slot, const CTimeSlot* previous) {
  if (previous == nullptr) return false;
  const auto& now = slot.Placements();
  const auto& before = previous->Placements();
  // A placement with movieFrame ≥ 0 is a movie. A slot without one is never a repeat, even when it
  // matches the slot before it.
  const bool hasMovie = std::any_of(now.begin(), now.end(), [](const CActionNode& node) { return node.movieFrame >= 0; });
  // The size check comes first because std::equal reads previous only as far as the current slot's
  // list.
  return hasMovie && now.size() == before.size() && std::equal(now.begin(), now.end(), before.begin(), DrawsAlike);
}
