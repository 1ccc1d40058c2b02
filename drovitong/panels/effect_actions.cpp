/*
 * Edits an object's placements along a chain of time slots and its list of action entries, for
 * field end effects, volume changes and deleting an entry. Placement walks go slot by slot from a
 * start slot. They stop at the first slot where the object is not placed or, after the start,
 * where a move begins (for volume, where a volume marker is set). InsertEntry places a new entry
 * after every entry at or before its slot, never ahead of the first. RemoveEntriesAt and
 * DeleteAction never erase the first entry.
 */
#include "drovitong/panels/effect_actions.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "drovitong/compose/raster_operation.h"
#include "drovitong/panels/effect_tables.h"
#include "drovitong/timeline/time_slot.h"
#include "drovitong/timeline/timeline_object.h"

namespace {

// Runs edit on the object's placements from slot on, up to the next move
// start (slot's own move start included) or the first slot without it.
void WalkToNextMove(CSlotChain& chain, const CTimelineObject& object, std::int32_t from,
                    const std::function<void(CActionNode&)>& edit) {
  for (std::int32_t number = from;; ++number) {
    CTimeSlot* slot = chain.Slot(number);
    CActionNode* node = slot != nullptr ? slot->FindPlacement(&object) : nullptr;
    // The start slot itself is edited even when a move begins there.
    if (node == nullptr || (number > from && node->moveState == 1)) return;
    edit(*node);
  }
}

CActionNode* PlacementAt(CSlotChain& chain, const CTimelineObject& object, std::int32_t number) {
  CTimeSlot* slot = chain.Slot(number);
  return slot != nullptr ? slot->FindPlacement(&object) : nullptr;
}

// rfind from position 0 matches only a prefix at the very start.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool IsVolumeEntry(const ActionEntry& entry) {
  return entry.code == ActionEntry::kCodeMovedOrVolume && StartsWith(entry.text, kVolumeTextPrefix);
}

// Adds an entry after those at or before its slot.
void InsertEntry(CTimelineObject& object, ActionEntry entry) {
  auto& actions = object.Actions();
  // The search begins at the second entry, so the first stays first. Example: with entries at
  // slots 0, 5 and 9, a new entry for slot 5 goes before the one at 9.
  auto at = std::find_if(actions.begin() + (actions.empty() ? 0 : 1), actions.end(),
                         [&entry](const ActionEntry& other) { return other.slotNumber > entry.slotNumber; });
  actions.insert(at, std::move(entry));
}

std::string VolumeText(int level) {
  char text[32];
  std::snprintf(text, sizeof text, kVolumeTextFormat, level);
  return text;
}

}  // namespace

void RemoveEntriesAt(CTimelineObject& object, std::int32_t slot) {
  auto& actions = object.Actions();
  // With fewer than two entries, only the protected first one exists.
  if (actions.size() < 2) return;
  actions.erase(std::remove_if(actions.begin() + 1, actions.end(),
                               [slot](const ActionEntry& entry) { return entry.slotNumber == slot; }),
                actions.end());
}

bool ApplyFieldEndEffect(CSlotChain& chain, CTimelineObject& object, int index, std::int32_t slot) {
  const EndEffect* effect = FindEndEffect(index);
  CActionNode* first = PlacementAt(chain, object, slot);
  // An unknown index, a non-field effect or no placement at slot returns false before anything
  // changes.
  if (effect == nullptr || effect->kind != EEffectKind::kField || first == nullptr) return false;
  RemoveEntriesAt(object, slot);
  // The toggle is taken once from the start slot. Example: 0 there gives 1 on every walked slot,
  // whatever their own values were.
  const std::int32_t blackAndWhite = 1 - first->blackAndWhite;
  const std::int32_t raster = EndEffectRasterOperation(index);
  WalkToNextMove(chain, object, slot, [&](CActionNode& node) {
    // Index 3 hides, 4 restores a visible colour copy, 9 sets the toggled black and white, and any
    // other field effect sets the table's raster operation.
    if (index == 3) {
      node.hidden = 1;
    } else if (index == 4) {
      node.hidden = 0;
      node.blackAndWhite = 0;
      node.rasterOperation = kRasterSrcCopy;
    } else if (index == 9) {
      node.blackAndWhite = blackAndWhite;
    } else {
      node.rasterOperation = raster;
    }
  });
  InsertEntry(object, {EndEffectCode(index), slot, effect->actionText});
  return true;
}

bool ApplyVolume(CSlotChain& chain, CTimelineObject& object, int level, std::int32_t slot) {
  // When the object is not placed at slot, the edit starts at its first slot instead.
  if (PlacementAt(chain, object, slot) == nullptr) slot = chain.FirstSlotOf(&object);
  CActionNode* start = PlacementAt(chain, object, slot);
  if (start == nullptr) return false;
  level = std::clamp(level, 0, kFullVolume);
  // Marking the start slot makes a later volume walk from an earlier slot stop here. This walk in
  // turn stops at the next marked slot.
  start->marker = kVolumeMarker;
  for (std::int32_t number = slot;; ++number) {
    CActionNode* node = PlacementAt(chain, object, number);
    if (node == nullptr || (number > slot && node->marker == kVolumeMarker)) break;
    node->volume = level;
  }
  auto& actions = object.Actions();
  // An existing volume entry at the slot is rewritten, so repeated changes leave one entry.
  auto entry = std::find_if(actions.begin(), actions.end(), [slot](const ActionEntry& other) {
    return other.slotNumber == slot && IsVolumeEntry(other);
  });
  if (entry != actions.end())
    entry->text = VolumeText(level);
  else
    InsertEntry(object, {ActionEntry::kCodeMovedOrVolume, slot, VolumeText(level)});
  return true;
}

bool DeleteAction(CSlotChain& chain, CTimelineObject& object, std::size_t index) {
  auto& actions = object.Actions();
  if (index >= actions.size()) return false;
  // A copy, since the entry is erased from the vector below.
  const ActionEntry entry = actions[index];
  // The first entry is never erased. It is reset, and its placements go back to the object's own
  // position, move state 2 and full volume.
  if (index == 0) {
    actions.front().code = ActionEntry::kCodeConstructed;
    actions.front().text = ActionEntry::kFirstText;
    WalkToNextMove(chain, object, entry.slotNumber, [&object](CActionNode& node) {
      node.x = object.X();
      node.y = object.Y();
      node.moveState = 2;
      node.volume = kFullVolume;
    });
    return true;
  }
  actions.erase(actions.begin() + static_cast<std::ptrdiff_t>(index));
  // The placement one slot earlier supplies the restored values. It is null when the object is not
  // placed there.
  const CActionNode* before = PlacementAt(chain, object, entry.slotNumber - 1);
  if (IsVolumeEntry(entry)) {
    // The volume is restored from the earlier slot, or set to full when there is none. Clearing
    // the marker lets a volume walk from an earlier slot run through this stretch again.
    const int restored = before != nullptr ? before->volume : kFullVolume;
    CActionNode* start = PlacementAt(chain, object, entry.slotNumber);
    if (start != nullptr && start->marker == kVolumeMarker) start->marker = 0;
    for (std::int32_t number = entry.slotNumber;; ++number) {
      CActionNode* node = PlacementAt(chain, object, number);
      if (node == nullptr || (number > entry.slotNumber && node->marker == kVolumeMarker)) break;
      node->volume = restored;
    }
    return true;
  }
  // Copied so the lambda reads fixed values. With no earlier slot, a default node is used, with
  // position falling back to the object and the raster to a plain copy.
  const CActionNode earlier = before != nullptr ? *before : CActionNode{};
  WalkToNextMove(chain, object, entry.slotNumber, [&](CActionNode& node) {
    node.x = before != nullptr ? earlier.x : object.X();
    node.y = before != nullptr ? earlier.y : object.Y();
    node.hidden = earlier.hidden;
    node.blackAndWhite = earlier.blackAndWhite;
    node.rasterOperation = before != nullptr ? earlier.rasterOperation : kRasterSrcCopy;
    // A deleted move's chain no longer start or continue it.
    node.moveState = earlier.moveState == 0 ? 0 : 2;
    // A marker of 1 survives only when the earlier slot also had it.
    if (node.marker == 1) node.marker = earlier.marker == 1 ? 1 : 0;
  });
  return true;
}
