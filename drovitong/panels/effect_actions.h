#pragma once
// The effect panel's edits that store placement fields and action entries
// (no pictures are rendered here): the field end effects, the volume and
// deleting an entry. Each walks the object's placements from a slot while
// the object stays placed and stops before the next slot where a move
// starts (move state 1). Each returns false, changing nothing, when the
// object is not placed where it needs to be.
#include <cstddef>
#include <cstdint>

class CSlotChain;
class CTimelineObject;

// End effects 3, 4, 9 and 10–17 from slot on; the object gets the entry
// 50 + index after any earlier entry at that slot (not its first) is gone.
bool ApplyFieldEndEffect(CSlotChain& chain, CTimelineObject& object, int index, std::int32_t slot);
// Removes the object's entries at slot other than its first one; the rule
// before every end effect.
void RemoveEntriesAt(CTimelineObject& object, std::int32_t slot);
// The volume level (0 … 16) from slot (the object's first slot when it is
// not placed there) up to its next volume change, with the entry "볼륨:%d".
bool ApplyVolume(CSlotChain& chain, CTimelineObject& object, int level, std::int32_t slot);
// Deletes entry `index`: the first goes back to "시작하기" and the object's
// own position; a volume change is undone; any other entry, a move's
// included, is removed and its chain take the fields of the slot before.
bool DeleteAction(CSlotChain& chain, CTimelineObject& object, std::size_t index);
