/*
 * Keeps each time slot's placements in drawing order, and keeps the chain of slots addressed by
 * number. Placements enter a slot only through InsertPlacement, which positions them by their
 * object's layer. The chain's queries walk the slots by number. ShiftPlacements moves an object by
 * taking its placements out of every slot before putting them into their new slots.
 */
#include "drovitong/timeline/time_slot.h"

#include <algorithm>
#include <utility>

#include "drovitong/timeline/timeline_object.h"

namespace {

// A placement without an object sorts as layer 0.
std::int32_t LayerOf(const CActionNode& node) { return node.object != nullptr ? node.object->Layer() : 0; }

}  // namespace

CActionNode& CTimeSlot::InsertPlacement(const CActionNode& node) {
  const std::int32_t layer = LayerOf(node);
  // The first placement of a higher layer is found, and inserting before it puts the node after
  // every placement of the same or a lower layer. For layers 1, 2, 2, 5, a new layer-2 node goes
  // to index 3.
  const auto after = std::find_if(m_placements.begin(), m_placements.end(),
                                  [layer](const CActionNode& placed) { return LayerOf(placed) > layer; });
  // The reference points into m_placements, so any later insert or erase in this slot can
  // invalidate it.
  return *m_placements.insert(after, node);
}

CActionNode& CTimeSlot::AddPlacement(CTimelineObject* object, std::int32_t movieFrame, std::uint32_t frameKey) {
  CActionNode node;
  node.object = object;
  node.movieFrame = movieFrame;
  node.frameKey = frameKey;
  return InsertPlacement(node);
}

CActionNode& CTimeSlot::AddPlacement(std::int32_t x, std::int32_t y, std::int32_t frameIndex, CTimelineObject* object) {
  CActionNode node;
  node.object = object;
  node.x = x;
  node.y = y;
  node.frameIndex = frameIndex;
  return InsertPlacement(node);
}

CActionNode* CTimeSlot::FindPlacement(const CTimelineObject* object) {
  const auto found = std::find_if(m_placements.begin(), m_placements.end(),
                                  [object](const CActionNode& node) { return node.object == object; });
  return found == m_placements.end() ? nullptr : &*found;
}

const CActionNode* CTimeSlot::FindPlacement(const CTimelineObject* object) const {
  return const_cast<CTimeSlot*>(this)->FindPlacement(object);
}

bool CTimeSlot::RemovePlacement(const CTimelineObject* object) {
  const auto found = std::find_if(m_placements.begin(), m_placements.end(),
                                  [object](const CActionNode& node) { return node.object == object; });
  if (found == m_placements.end()) return false;
  // Only the first match is erased, which relies on a slot holding at most one placement per
  // object.
  m_placements.erase(found);
  return true;
}

void CTimeSlot::SortByLayer() {
  std::stable_sort(m_placements.begin(), m_placements.end(),
                   [](const CActionNode& a, const CActionNode& b) { return LayerOf(a) < LayerOf(b); });
}

void CSlotChain::Build(std::int32_t count) {
  m_slots.clear();
  Append(count);
}

void CSlotChain::Append(std::int32_t count) {
  if (count <= 0) return;
  m_slots.reserve(m_slots.size() + static_cast<std::size_t>(count));
  // Count() is read before each emplace_back, so appending 2 to a chain of 3 numbers the new slots
  // 4 and 5.
  for (std::int32_t i = 0; i < count; ++i) m_slots.emplace_back(Count() + 1);
}

CTimeSlot* CSlotChain::Slot(std::int32_t number) {
  if (number < 1 || number > Count()) return nullptr;
  // Slot n lives at index n − 1.
  return &m_slots[static_cast<std::size_t>(number - 1)];
}

const CTimeSlot* CSlotChain::Slot(std::int32_t number) const { return const_cast<CSlotChain*>(this)->Slot(number); }

std::int32_t CSlotChain::FirstSlotOf(const CTimelineObject* object) const {
  for (const CTimeSlot& slot : m_slots)
    if (slot.Holds(object)) return slot.Number();
  return 0;
}

std::int32_t CSlotChain::RunFrom(const CTimelineObject* object, std::int32_t from) const {
  std::int32_t run = 0;
  // Slot returns null for a number below 1 or past the end, so the walk stops there. An object in
  // slots 3 to 5 gives a run of 3 from slot 3 and a run of 0 from slot 2.
  for (const CTimeSlot* slot = Slot(from); slot != nullptr && slot->Holds(object); slot = Slot(slot->Number() + 1))
    ++run;
  return run;
}

std::int32_t CSlotChain::LastSlotOf(const CTimelineObject* object, std::int32_t from) const {
  const std::int32_t run = RunFrom(object, from);
  // A run of 3 from slot 3 ends at 3 + 3 − 1 = 5.
  return run == 0 ? 0 : from + run - 1;
}

void CSlotChain::ShiftPlacements(const CTimelineObject* object, std::int32_t count, bool appendSlots) {
  if (count == 0) return;
  std::vector<std::pair<std::int32_t, CActionNode>> moved;
  // Every placement is collected before any is reinserted, so one moved to a later slot is not met
  // again by this loop and moved twice. The copy is taken before RemovePlacement erases the
  // original.
  for (CTimeSlot& slot : m_slots) {
    if (const CActionNode* node = slot.FindPlacement(object)) {
      moved.emplace_back(slot.Number() + count, *node);
      slot.RemovePlacement(object);
    }
  }
  // Entries in moved are in ascending slot order, so the last one needs the most slots.
  if (appendSlots && !moved.empty() && moved.back().first > Count()) Append(moved.back().first - Count());
  for (const auto& [number, node] : moved)
    if (CTimeSlot* slot = Slot(number)) slot->InsertPlacement(node);
}

void CSlotChain::RemoveObject(const CTimelineObject* object) {
  for (CTimeSlot& slot : m_slots) slot.RemovePlacement(object);
}
