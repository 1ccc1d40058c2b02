#pragma once
// CTongProject: what a DroviTong document holds, without windows: the
// project settings, the timeline objects in layer order and the chain of
// time slots with their placements, and every editing operation on them
// (adding and placing objects, z-order, moves, the start position, the
// effect shifts, deleting). CDroviTongDoc owns one and replaces it whole
// when a file was read.
//
// Times are quarter seconds; slot n is frame n of the output. Layers equal
// the objects' places in the list (the list's head counts as 0, so the
// first object has layer 1) after every z-order change; ids are one more
// than the largest in the project.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drovitong/timeline/time_slot.h"
#include "drovitong/timeline/timeline_object.h"

struct TongProjectSettings {
  static constexpr std::int32_t kDefaultLength = 720;
  std::int32_t length = kDefaultLength;  // quarter seconds
  std::int32_t width = 640;
  std::int32_t height = 400;
  std::int32_t thirty = 0;
  std::int32_t fps = 25;
  std::string outputName;
};

class CTongProject {
 public:
  static constexpr const char* kMoveTextFormat = "위치 이동 :%d %d";
  // The longest text the document file keeps (its readers' 2048-byte
  // buffer, less the terminating zero).
  static constexpr std::size_t kMaxTextBytes = 2047;

  CTongProject() = default;
  ~CTongProject();
  CTongProject(const CTongProject&) = delete;
  CTongProject& operator=(const CTongProject&) = delete;

  // The new-project set-up: the settings (fps from the thirty flag), no
  // objects, fps × (length ÷ 4) slots, the first current.
  void SetUp(const TongProjectSettings& settings);

  TongProjectSettings& Settings() { return m_settings; }
  const TongProjectSettings& Settings() const { return m_settings; }
  std::int32_t Fps() const { return m_settings.fps; }
  CSlotChain& Slots() { return m_slots; }
  const CSlotChain& Slots() const { return m_slots; }
  std::int32_t SlotCount() const { return m_slots.Count(); }
  std::int32_t ObjectCount() const { return static_cast<std::int32_t>(m_objects.size()); }
  const std::vector<std::unique_ptr<CTimelineObject>>& Objects() const { return m_objects; }
  CTimelineObject* ObjectById(std::int32_t id) const;

  // The slot shown on the stage (its number, 0 without slots).
  std::int32_t CurrentSlot() const { return m_currentSlot; }
  void SetCurrentSlot(std::int32_t number) { m_currentSlot = number; }
  std::int32_t CurrentTime() const { return m_currentTime; }
  // The one selected object (or none): the timeline lights its row, the
  // stage frames it and the effect panel edits it. Select marks it and
  // unmarks every other object; an object added becomes the selection.
  CTimelineObject* Selected() const { return m_selected; }
  void Select(CTimelineObject* object);

  // Slot floor(time ÷ 4 × fps) + 1 becomes current and every object seeks
  // its sound; null (and nothing changes) beyond the last slot.
  CTimeSlot* SeekTo(std::int32_t time);
  // The first slot holding the object, or null.
  CTimeSlot* SlotOf(const CTimelineObject* object);

  // Appends an object read from a file as it is (id, layer and fields kept).
  CTimelineObject* AppendObject(std::unique_ptr<CTimelineObject> object);
  // The add operations: the object gets the next id and layer, is placed
  // and selected. Null (nothing added) when its source path is longer than
  // the document file keeps, its first slot does not exist, or a block's
  // rate is below 1 frame a second.
  CTimelineObject* AddMovie(std::unique_ptr<CTimelineObject> movie, std::int32_t start);
  CTimelineObject* AddAudio(std::unique_ptr<CTimelineObject> audio, std::int32_t blocks);
  CTimelineObject* AddPicture(std::unique_ptr<CTimelineObject> picture);
  CTimelineObject* AddBlock(std::unique_ptr<CTimelineObject> block, std::int32_t frames, std::int32_t blockFps);
  // An effect block: one placement per frame at x, y from startSlot.
  CTimelineObject* AddEffectBlock(std::unique_ptr<CTimelineObject> block, std::int32_t frames, std::int32_t x,
                                  std::int32_t y, std::int32_t startSlot);

  // Z-order of an object; false when it cannot go that way.
  bool MoveForwardOne(CTimelineObject* object);
  bool MoveBackOne(CTimelineObject* object);
  bool MoveToBack(CTimelineObject* object);
  bool MoveToFront(CTimelineObject* object);

  // The stage drag: the object's new position from the current slot on.
  void MoveObject(CTimelineObject* object, std::int32_t x, std::int32_t y);
  // Makes the current slot the object's first; false when it is not placed.
  bool SetStartToCurrent(CTimelineObject* object);
  // The effect shifts: placements and entries count slots later (earlier),
  // placements passing the chain's ends dropped; start grows (shrinks) by
  // quarters.
  void ShiftLater(CTimelineObject* object, std::int32_t count, std::int32_t quarters);
  void ShiftEarlier(CTimelineObject* object, std::int32_t count, std::int32_t quarters);
  // Every slot after the object's last one gets a copy of that last
  // placement (position, frame with its key, flags), so a movie repeats its
  // last frame; the object's length becomes the document's. False when the
  // object is not placed.
  bool ExtendToEnd(CTimelineObject* object);
  // Turns the object's transparent flag over and gives every placement of
  // its first run of slots the new value. False when it is not placed.
  bool ToggleTransparent(CTimelineObject* object);
  // Takes the object off every slot and out of the list, and releases it.
  void Delete(CTimelineObject* object);

  // Every action entry names an existing slot.
  bool BindActions() const;

 private:
  CTimelineObject* Adopt(std::unique_ptr<CTimelineObject> object);
  void MarkPlaced(CTimelineObject* object, std::int32_t slot, bool appendEntry);
  void Renumber();
  void ShiftActions(CTimelineObject* object, std::int32_t count);
  void FollowSlotCount();
  std::int32_t StartSlot() const { return m_currentSlot < 1 ? 1 : m_currentSlot; }

  TongProjectSettings m_settings;
  std::vector<std::unique_ptr<CTimelineObject>> m_objects;
  CSlotChain m_slots;
  std::int32_t m_currentSlot = 0;
  std::int32_t m_currentTime = 0;
  CTimelineObject* m_selected = nullptr;
};
