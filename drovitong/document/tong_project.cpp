/*
 * Keeps one project's settings, the timeline objects it owns and the chain of time slots that
 * holds their placements, and carries out every edit on them. The vector order is the layer order:
 * z-order moves permute it and Renumber gives layers 1..n again and re-sorts each slot. The add
 * methods share one path: check that the first slot exists, Adopt the object (next id and layer,
 * name cut, selected, appended), place it slot by slot at a step derived from the project fps,
 * then record the placement in its first action entry. SetUp must run before anything that uses
 * slots, because it builds the chain.
 */
#include "drovitong/document/tong_project.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/text_encoding.h"

namespace {

// Accumulated ratios that land on a whole number are counted as reaching it
// (5 × 5/6 is 4.999… in binary).
constexpr double kWholeSlack = 1e-9;

// The slack is added before flooring, so 4.9999999999 counts as 5 while 4.99 stays 4. Negative
// values go toward minus infinity: −0.5 gives −1.
std::int32_t WholePart(double value) { return static_cast<std::int32_t>(std::floor(value + kWholeSlack)); }

}  // namespace

CTongProject::~CTongProject() = default;

void CTongProject::SetUp(const TongProjectSettings& settings) {
  m_settings = settings;
  // fps is taken from the thirty flag whatever fps the passed settings carry.
  m_settings.fps = m_settings.thirty != 0 ? 30 : 25;
  m_selected = nullptr;
  m_currentTime = 0;
  m_objects.clear();
  // length is in quarter seconds and is divided by 4 in integers, so a remainder is dropped: the
  // default 720 at 25 fps builds 25 × 180 = 4500 slots.
  m_slots.Build(m_settings.fps * (m_settings.length / 4));
  // Slot numbers start at 1, so 0 here means an empty chain.
  m_currentSlot = m_slots.Count() > 0 ? 1 : 0;
}

// Linear search that returns the first object with the id, or null.
CTimelineObject* CTongProject::ObjectById(std::int32_t id) const {
  for (const auto& object : m_objects)
    if (object->Id() == id) return object.get();
  return nullptr;
}

CTimeSlot* CTongProject::SeekTo(std::int32_t time) {
  // time is in quarter seconds. For example, time 10 at 25 fps gives 10 × 0.25 × 25 = 62.5,
  // floored to 62, so slot 63.
  const std::int32_t number = WholePart(time * 0.25 * m_settings.fps) + 1;
  CTimeSlot* slot = m_slots.Slot(number);
  // Past the chain, the current slot, the time and every object's sound are left as they were.
  if (slot == nullptr) return nullptr;
  m_currentSlot = number;
  m_currentTime = time;
  for (const auto& object : m_objects) object->SeekSound(time);
  return slot;
}

CTimeSlot* CTongProject::SlotOf(const CTimelineObject* object) { return m_slots.Slot(m_slots.FirstSlotOf(object)); }

// Unlike Adopt, this keeps the object's id, layer and actions and does not select it.
CTimelineObject* CTongProject::AppendObject(std::unique_ptr<CTimelineObject> object) {
  m_objects.push_back(std::move(object));
  return m_objects.back().get();
}

// Rejects an over-long source path before it changes anything, so nothing is added.
CTimelineObject* CTongProject::Adopt(std::unique_ptr<CTimelineObject> object) {
  if (!object || object->SourcePath().size() > kMaxTextBytes) return nullptr;
  std::int32_t id = 0;
  std::int32_t layer = 0;
  for (const auto& existing : m_objects) {
    // Ids and layers are one past the largest present, so numbers freed by Delete are not reused;
    // an empty project gives id 1, layer 1.
    id = std::max(id, existing->Id());
    layer = std::max(layer, existing->Layer());
  }
  object->SetId(id + 1);
  object->SetLayer(layer + 1);
  object->SetName(CutUtf8(object->Name(), kMaxTextBytes));
  object->SetDocumentLength(m_settings.length);
  // Makes sure a first entry exists, because MarkPlaced with appendEntry false overwrites front().
  if (object->Actions().empty()) object->Actions().emplace_back();
  // Select sets m_selected to the appended object, which is what the next line returns.
  Select(AppendObject(std::move(object)));
  return m_selected;
}

// Either overwrites the first action entry or adds a second one, holding the placed code, the
// first slot and the object's name.
void CTongProject::MarkPlaced(CTimelineObject* object, std::int32_t slot, bool appendEntry) {
  const ActionEntry placed{ActionEntry::kCodePlaced, slot, object->Name()};
  if (appendEntry)
    object->Actions().push_back(placed);
  else
    object->Actions().front() = placed;
}

CTimelineObject* CTongProject::AddMovie(std::unique_ptr<CTimelineObject> movie, std::int32_t start) {
  // start is in quarter seconds and maps to a slot the same way as in SeekTo. It is checked before
  // Adopt, so a start past the chain adds nothing.
  const std::int32_t first = WholePart(m_settings.fps * start * 0.25) + 1;
  if (m_slots.Slot(first) == nullptr) return nullptr;
  CTimelineObject* object = Adopt(std::move(movie));
  if (object == nullptr) return nullptr;
  object->SetStart(start);
  const int frames = object->PlacedFrameCount();
  // Source frames per output slot. For a 30 fps movie in a 25 fps project the step is 1.2, so the
  // frame advances 1,1,1,1,2 and five slots cover six frames; at 12.5 fps the step is 0.5 and each
  // frame fills two slots.
  const double step = object->PlacedFramesPerSecond() / m_settings.fps;
  double carry = 0;
  int frame = 0;
  // Stops when the frames run out or at the chain's end, whichever comes first.
  for (std::int32_t number = first; frame < frames; ++number) {
    CTimeSlot* slot = m_slots.Slot(number);
    if (slot == nullptr) break;
    slot->AddPlacement(object, frame, object->PlacedFrameKey(frame));
    carry += step;
    const std::int32_t advance = WholePart(carry);
    frame += advance;
    // A carry such as 1.9999999999 advances 2 through the slack; clamping keeps the tiny negative
    // remainder from lowering the next advance.
    carry = std::max(0.0, carry - advance);
  }
  MarkPlaced(object, first, false);
  return object;
}

CTimelineObject* CTongProject::AddAudio(std::unique_ptr<CTimelineObject> audio, std::int32_t blocks) {
  const std::int32_t first = StartSlot();
  // blocks are quarter seconds: 10 blocks at 25 fps give 62.5, so 62 slots.
  const std::int32_t count = WholePart(blocks * m_settings.fps * 0.25);
  // A sound without a whole block would be an object nothing shows.
  if (m_slots.Slot(first) == nullptr || count < 1) return nullptr;
  CTimelineObject* object = Adopt(std::move(audio));
  if (object == nullptr) return nullptr;
  object->SetStart(m_currentTime);
  // Quarter-second blocks per slot; at 25 fps it is 0.16, so slot i plays block floor(0.16 × i),
  // e.g. slot 7 plays block 1.
  const double step = 4.0 / m_settings.fps;
  double block = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    CTimeSlot* slot = m_slots.Slot(first + i);
    if (slot == nullptr) break;
    slot->AddPlacement(0, 0, WholePart(block), object);
    block += step;
  }
  MarkPlaced(object, first, false);
  return object;
}

CTimelineObject* CTongProject::AddPicture(std::unique_ptr<CTimelineObject> picture) {
  const std::int32_t first = StartSlot();
  if (m_slots.Slot(first) == nullptr) return nullptr;
  CTimelineObject* object = Adopt(std::move(picture));
  if (object == nullptr) return nullptr;
  object->SetStart(m_currentTime);
  object->SetLength(m_settings.length);
  // A picture is placed in every slot from the first one to the chain's end, with frame −1 and key
  // 0.
  for (std::int32_t number = first; CTimeSlot* slot = m_slots.Slot(number); ++number) slot->AddPlacement(object, -1, 0);
  MarkPlaced(object, first, false);
  return object;
}

CTimelineObject* CTongProject::AddBlock(std::unique_ptr<CTimelineObject> block, std::int32_t frames,
                                        std::int32_t blockFps) {
  const std::int32_t first = StartSlot();
  // blockFps is checked before it is used as a divisor below.
  if (blockFps < 1 || frames < 0 || m_slots.Slot(first) == nullptr) return nullptr;
  // Seconds of the block times project fps: 50 frames at 10 fps in a 25 fps project give 125 slots
  // and a length of 20 quarters.
  const std::int32_t count = WholePart(static_cast<double>(frames) / blockFps * m_settings.fps);
  // A block too short for one slot would be an object nothing shows.
  if (count < 1) return nullptr;
  CTimelineObject* object = Adopt(std::move(block));
  if (object == nullptr) return nullptr;
  object->SetStart(m_currentTime);
  object->SetLength(WholePart(static_cast<double>(frames) / blockFps * 4));
  // Block frames per slot; at 10 fps into 25 fps it is 0.4, so slot i shows frame floor(0.4 × i).
  const double step = static_cast<double>(blockFps) / m_settings.fps;
  double index = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    CTimeSlot* slot = m_slots.Slot(first + i);
    if (slot == nullptr) break;
    slot->AddPlacement(0, 0, WholePart(index), object);
    index += step;
  }
  MarkPlaced(object, first, false);
  return object;
}

CTimelineObject* CTongProject::AddEffectBlock(std::unique_ptr<CTimelineObject> block, std::int32_t frames,
                                              std::int32_t x, std::int32_t y, std::int32_t startSlot) {
  if (m_slots.Slot(startSlot) == nullptr) return nullptr;
  CTimelineObject* const selected = m_selected;
  // Adopt selects the new block; with no earlier selection the block stays selected.
  CTimelineObject* object = Adopt(std::move(block));
  if (object == nullptr) return nullptr;
  // The block is made for the selected object, which stays the selection.
  if (selected != nullptr) Select(selected);
  // One frame per slot whatever the rates are, and frame i goes in slot startSlot + i.
  for (std::int32_t i = 0; i < frames; ++i) {
    CTimeSlot* slot = m_slots.Slot(startSlot + i);
    if (slot == nullptr) break;
    slot->AddPlacement(x, y, i, object);
  }
  // Unlike the other add methods, the first entry keeps its code and text and only gets the start
  // slot; the placed entry is then appended after it.
  object->Actions().front().slotNumber = startSlot;
  MarkPlaced(object, startSlot, true);
  return object;
}

// Gives layers 1..n in vector order, so a later object lies above an earlier one. Each slot is
// then re-sorted so its placements follow the new layers.
void CTongProject::Renumber() {
  std::int32_t layer = 0;
  for (const auto& object : m_objects) object->SetLayer(++layer);
  for (CTimeSlot& slot : m_slots.Slots()) slot.SortByLayer();
}

namespace {

// Returns −1 when the object is not in the list.
std::ptrdiff_t IndexOf(const std::vector<std::unique_ptr<CTimelineObject>>& objects, const CTimelineObject* object) {
  const auto found = std::find_if(objects.begin(), objects.end(), [object](const auto& o) { return o.get() == object; });
  return found == objects.end() ? -1 : found - objects.begin();
}

}  // namespace

bool CTongProject::MoveForwardOne(CTimelineObject* object) {
  const std::ptrdiff_t i = IndexOf(m_objects, object);
  // False for the last object or one not in the list.
  if (i < 0 || i + 1 >= static_cast<std::ptrdiff_t>(m_objects.size())) return false;
  std::swap(m_objects[static_cast<std::size_t>(i)], m_objects[static_cast<std::size_t>(i + 1)]);
  Renumber();
  return true;
}

bool CTongProject::MoveBackOne(CTimelineObject* object) {
  const std::ptrdiff_t i = IndexOf(m_objects, object);
  if (i <= 0) return false;
  std::swap(m_objects[static_cast<std::size_t>(i)], m_objects[static_cast<std::size_t>(i - 1)]);
  Renumber();
  return true;
}

bool CTongProject::MoveToBack(CTimelineObject* object) {
  const std::ptrdiff_t i = IndexOf(m_objects, object);
  if (i <= 0) return false;
  // Brings element i to the front and shifts the earlier ones up by one: [A,B,C,D] with B gives
  // [B,A,C,D].
  std::rotate(m_objects.begin(), m_objects.begin() + i, m_objects.begin() + i + 1);
  Renumber();
  return true;
}

bool CTongProject::MoveToFront(CTimelineObject* object) {
  const std::ptrdiff_t i = IndexOf(m_objects, object);
  if (i < 0 || i + 1 >= static_cast<std::ptrdiff_t>(m_objects.size())) return false;
  // Sends element i to the end: [A,B,C,D] with B gives [A,C,D,B].
  std::rotate(m_objects.begin() + i, m_objects.begin() + i + 1, m_objects.end());
  Renumber();
  return true;
}

void CTongProject::MoveObject(CTimelineObject* object, std::int32_t x, std::int32_t y) {
  // The position is always stored; the action entry and slot changes follow only when the current
  // slot holds the object.
  object->SetPosition(x, y);
  CTimeSlot* slot = m_slots.Slot(m_currentSlot);
  if (slot == nullptr || !slot->Holds(object)) return;
  std::vector<ActionEntry>& actions = object->Actions();
  if (actions.size() > 1) {
    const std::int32_t here = m_currentSlot;
    // Drops earlier move entries of this slot, so one move per slot is kept. The search starts
    // after the first entry, so the placed entry is never removed.
    actions.erase(std::remove_if(actions.begin() + 1, actions.end(),
                                 [here](const ActionEntry& entry) {
                                   return entry.code == ActionEntry::kCodeMovedOrVolume && entry.slotNumber == here;
                                 }),
                  actions.end());
  }
  char text[64];
  // snprintf cuts the text to the 64-byte buffer.
  std::snprintf(text, sizeof text, kMoveTextFormat, x, y);
  actions.push_back(ActionEntry{ActionEntry::kCodeMovedOrVolume, m_currentSlot, text});
  // Walks forward while consecutive slots hold the object, so the walk ends at the first gap or at
  // the chain's end.
  for (std::int32_t number = m_currentSlot;; ++number) {
    CTimeSlot* walked = m_slots.Slot(number);
    CActionNode* node = walked != nullptr ? walked->FindPlacement(object) : nullptr;
    if (node == nullptr) break;
    if (number == m_currentSlot) {
      node->moveState = 1;
    } else if (node->moveState == 1) {
      break;  // a later move starts here
    } else {
      node->moveState = 2;
    }
    node->marker = 1;
    node->x = x;
    node->y = y;
  }
}

void CTongProject::ShiftActions(CTimelineObject* object, std::int32_t count) {
  const std::int32_t last = std::max<std::int32_t>(1, m_slots.Count());
  // Shifted slot numbers are clamped into the chain: an entry at 3 shifted by −5 becomes 1. The
  // chain's last slot is taken as at least 1 so the clamp range stays valid when the chain is
  // empty.
  for (ActionEntry& entry : object->Actions()) entry.slotNumber = std::clamp(entry.slotNumber + count, 1, last);
  const std::int32_t first = m_slots.FirstSlotOf(object);
  // Clamping can leave the first entry away from where the placements landed, so it is set to the
  // object's actual first slot.
  if (first > 0 && !object->Actions().empty()) object->Actions().front().slotNumber = first;
}

void CTongProject::FollowSlotCount() {
  const std::int32_t fps = m_settings.fps;
  // Ceiling of slots × 4 ÷ fps in quarters: 4500 slots at 25 fps give 720, and 4501 give 721. The
  // length only ever grows.
  const std::int32_t covered = (m_slots.Count() * 4 + fps - 1) / fps;
  m_settings.length = std::max(m_settings.length, covered);
}

bool CTongProject::SetStartToCurrent(CTimelineObject* object) {
  const std::int32_t a = m_currentSlot;
  const std::int32_t b = m_slots.FirstSlotOf(object);
  if (a < 1 || b < 1) return false;
  const double fps = m_settings.fps;
  if (b <= a) {
    const std::int32_t d = a - b;
    // Runs before ShiftActions, which reads the chain's count and the object's first slot after
    // the move. FollowSlotCount then lets the length cover the chain if the shift lengthened it.
    m_slots.ShiftPlacements(object, d, true);
    FollowSlotCount();
    ShiftActions(object, d);
    // The start grows by the rounded quarters of d slots: 10 slots at 25 fps give 1.6, so 2.
    object->SetStart(object->Start() + static_cast<std::int32_t>(std::lround(d / fps * 4)));
  } else {
    const std::int32_t d = b - a;
    m_slots.ShiftPlacements(object, -d, false);
    ShiftActions(object, -d);
    object->SetStart(object->Start() - static_cast<std::int32_t>(std::lround(d / fps * 4)));
    // The length becomes the run starting at the current slot, in quarters: a run of 50 slots at
    // 25 fps gives 8.
    object->SetLength(WholePart(m_slots.RunFrom(object, a) / fps * 4));
  }
  return true;
}

void CTongProject::ShiftLater(CTimelineObject* object, std::int32_t count, std::int32_t quarters) {
  m_slots.ShiftPlacements(object, count, false);
  ShiftActions(object, count);
  // quarters comes from the caller and is not derived from count.
  object->SetStart(object->Start() + quarters);
}

void CTongProject::ShiftEarlier(CTimelineObject* object, std::int32_t count, std::int32_t quarters) {
  m_slots.ShiftPlacements(object, -count, false);
  ShiftActions(object, -count);
  object->SetStart(object->Start() - quarters);
}

void CTongProject::Select(CTimelineObject* object) {
  // Passing null, or an object that is not in the list, leaves every object unmarked.
  for (const auto& each : m_objects) each->SetSelected(each.get() == object);
  m_selected = object;
}

void CTongProject::Delete(CTimelineObject* object) {
  const std::ptrdiff_t i = IndexOf(m_objects, object);
  if (i < 0) return;
  // The slots drop the object before it is released and erased, so no placement is left pointing
  // at a destroyed object. An object not in the list is ignored.
  m_slots.RemoveObject(object);
  if (m_selected == object) m_selected = nullptr;
  object->Release();
  m_objects.erase(m_objects.begin() + i);
}

// False at the first entry that names a missing slot; a project without entries gives true.
bool CTongProject::BindActions() const {
  for (const auto& object : m_objects)
    for (const ActionEntry& entry : object->Actions())
      if (m_slots.Slot(entry.slotNumber) == nullptr) return false;
  return true;
}

bool CTongProject::ExtendToEnd(CTimelineObject* object) {
  const CActionNode* last = nullptr;
  std::int32_t lastNumber = 0;
  // Scans every slot and keeps the last one holding the object, not the end of its first run.
  for (const CTimeSlot& slot : m_slots.Slots()) {
    if (const CActionNode* node = slot.FindPlacement(object)) {
      last = node;
      lastNumber = slot.Number();
    }
  }
  if (last == nullptr) return false;
  CActionNode copy = *last;
  // With moveState 0 the copies never stop a later MoveObject walk, which ends at slots marked 1.
  copy.moveState = 0;
  copy.marker = 0;
  // When the last placement is already in the chain's last slot, nothing is inserted, but the
  // length is still set and true is returned.
  for (std::int32_t number = lastNumber + 1; CTimeSlot* slot = m_slots.Slot(number); ++number)
    slot->InsertPlacement(copy);
  object->SetLength(m_settings.length);
  return true;
}

bool CTongProject::ToggleTransparent(CTimelineObject* object) {
  const std::int32_t first = m_slots.FirstSlotOf(object);
  if (first == 0) return false;
  // Any nonzero value turns to 0, and 0 turns to 1.
  const std::int32_t transparent = object->Transparent() != 0 ? 0 : 1;
  object->SetTransparent(transparent);
  // RunFrom gives the unbroken run starting at first, so each slot in this range holds a placement
  // for FindPlacement to return.
  const std::int32_t count = m_slots.RunFrom(object, first);
  for (std::int32_t number = first; number < first + count; ++number)
    m_slots.Slot(number)->FindPlacement(object)->transparent = transparent;
  return true;
}
