#pragma once
// The timeline of a document: a chain of time slots, one per output frame
// (slot n shows frame n, numbered from 1), each with one placement per
// object seen or heard in that frame. A slot's placements are its drawing
// order: ascending layers, a newer placement after every older one of the
// same or a lower layer, and at most one placement per object.
//
// The chain keeps its slots in one array (slot n at n − 1), so a slot is
// found by its number at once; action entries name their slots by number.
#include <cstdint>
#include <vector>

#include "drovitong/timeline/action_node.h"

class CTimelineObject;

class CTimeSlot {
 public:
  explicit CTimeSlot(std::int32_t number = 0) : m_number(number) {}

  std::int32_t Number() const { return m_number; }
  std::vector<CActionNode>& Placements() { return m_placements; }
  const std::vector<CActionNode>& Placements() const { return m_placements; }

  // A new placement of the object in layer order, defaults otherwise.
  CActionNode& AddPlacement(CTimelineObject* object, std::int32_t movieFrame, std::uint32_t frameKey);
  CActionNode& AddPlacement(std::int32_t x, std::int32_t y, std::int32_t frameIndex, CTimelineObject* object);
  // An existing placement, in layer order.
  CActionNode& InsertPlacement(const CActionNode& node);
  // The object's placement, or null.
  CActionNode* FindPlacement(const CTimelineObject* object);
  const CActionNode* FindPlacement(const CTimelineObject* object) const;
  bool Holds(const CTimelineObject* object) const { return FindPlacement(object) != nullptr; }
  // False when the slot does not hold the object.
  bool RemovePlacement(const CTimelineObject* object);
  // Puts the placements in their objects' layer order again, keeping the
  // order of equal layers (after the layers were renumbered).
  void SortByLayer();

 private:
  std::int32_t m_number;
  std::vector<CActionNode> m_placements;
};

class CSlotChain {
 public:
  // Makes count slots numbered 1 … count (none before).
  void Build(std::int32_t count);
  // Appends count slots, numbered on from the last.
  void Append(std::int32_t count);
  void Clear() { m_slots.clear(); }
  std::int32_t Count() const { return static_cast<std::int32_t>(m_slots.size()); }
  // Slot n (1 … Count()), or null.
  CTimeSlot* Slot(std::int32_t number);
  const CTimeSlot* Slot(std::int32_t number) const;
  std::vector<CTimeSlot>& Slots() { return m_slots; }
  const std::vector<CTimeSlot>& Slots() const { return m_slots; }

  // The number of the first slot holding the object, or 0.
  std::int32_t FirstSlotOf(const CTimelineObject* object) const;
  // From slot `from` (which holds the object), the last of the consecutive
  // slots that hold it; 0 when `from` does not.
  std::int32_t LastSlotOf(const CTimelineObject* object, std::int32_t from) const;
  // How many consecutive slots from `from` hold the object.
  std::int32_t RunFrom(const CTimelineObject* object, std::int32_t from) const;
  // Moves every placement of the object count slots later (earlier for a
  // negative count), each inserted by layer in its new slot. With
  // appendSlots the chain grows to hold them; otherwise placements that
  // would leave the chain at either end are deleted.
  void ShiftPlacements(const CTimelineObject* object, std::int32_t count, bool appendSlots);
  // Removes the object's placement from every slot.
  void RemoveObject(const CTimelineObject* object);

 private:
  std::vector<CTimeSlot> m_slots;
};
