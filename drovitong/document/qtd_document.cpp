/*
 * Converts between a CTongProject and its QtdFile records. QtdFileOf copies the settings, each
 * object's fields and actions, and each slot's placements, naming movie frames by key.
 * ProjectOfQtd makes each object with the maker, sets its fields, opens its source and then
 * restores the saved length. It then fills the slots, resolving each placement's object id and
 * movie frame key through per-id tables, and finally binds actions. Any record it cannot resolve
 * makes it return null, and the partial project is dropped.
 */
#include "drovitong/document/qtd_document.h"

#include <unordered_map>

QtdFile QtdFileOf(const CTongProject& project) {
  const TongProjectSettings& settings = project.Settings();
  QtdFile file;
  file.width = settings.width;
  file.height = settings.height;
  file.thirty = settings.thirty;
  file.fps = settings.fps;
  file.length = settings.length;
  for (const auto& object : project.Objects()) {
    QtdObjectRecord record;
    record.kind = object->Kind();
    record.name = object->Name();
    record.sourcePath = object->SourcePath();
    record.id = object->Id();
    record.start = object->Start();
    record.documentLength = object->DocumentLength();
    record.layer = object->Layer();
    record.x = object->X();
    record.y = object->Y();
    record.length = object->Length();
    record.transparent = object->Transparent();
    record.lastSoundBytes = object->LastSoundBytes();
    record.actions = object->Actions();
    // ParseQtdBytes refuses an action count below 1, so an object without actions is saved with
    // one default entry.
    if (record.actions.empty()) record.actions.emplace_back();
    file.objects.push_back(std::move(record));
  }
  // Sized from SlotCount, with each slot stored at Number() − 1, so slot numbers must run 1 …
  // SlotCount.
  file.timeSlots.resize(static_cast<std::size_t>(project.SlotCount()));
  for (const CTimeSlot& slot : project.Slots().Slots()) {
    std::vector<QtdPlacementRecord>& records = file.timeSlots[static_cast<std::size_t>(slot.Number() - 1)].placements;
    records.reserve(slot.Placements().size());
    for (const CActionNode& node : slot.Placements()) {
      QtdPlacementRecord p;
      p.x = node.x;
      p.y = node.y;
      p.blackAndWhite = node.blackAndWhite;
      p.hidden = node.hidden;
      p.transparent = node.transparent;
      p.marker = node.marker;
      p.frameIndex = node.frameIndex;
      p.moveState = node.moveState;
      p.rasterOperation = node.rasterOperation;
      p.volume = node.volume;
      if (node.object->Kind() == kTimelineMovie)
        p.frameKey = node.movieFrame >= 0 ? node.object->PlacedFrameKey(node.movieFrame) : node.frameKey;
      p.objectId = node.object->Id();
      records.push_back(p);
    }
  }
  return file;
}

std::unique_ptr<CTongProject> ProjectOfQtd(const QtdFile& file, const TimelineObjectMaker& make) {
  auto project = std::make_unique<CTongProject>();
  TongProjectSettings& settings = project->Settings();
  settings.width = file.width;
  settings.height = file.height;
  settings.thirty = file.thirty;
  settings.fps = file.fps;
  settings.length = file.length;
  // One empty slot per file slot; the current slot is 1, or 0 when the file has none.
  project->Slots().Build(static_cast<std::int32_t>(file.timeSlots.size()));
  project->SetCurrentSlot(file.timeSlots.empty() ? 0 : 1);

  // Per object id: the object now owned by the project, and a table from each placed frame's key
  // to its index (empty when the object reports no frames).
  struct Known {
    CTimelineObject* object;
    std::unordered_map<std::uint32_t, std::int32_t> frames;  // movies that opened
  };
  std::unordered_map<std::int32_t, Known> byId;
  for (const QtdObjectRecord& record : file.objects) {
    std::unique_ptr<CTimelineObject> object = make(record.kind);
    // An unknown kind makes nothing, and the whole read fails.
    if (!object) return nullptr;
    object->SetName(record.name);
    object->SetSourcePath(record.sourcePath);
    object->SetId(record.id);
    object->SetStart(record.start);
    object->SetDocumentLength(record.documentLength);
    object->SetLayer(record.layer);
    object->SetPosition(record.x, record.y);
    object->SetTransparent(record.transparent);
    object->SetLastSoundBytes(record.lastSoundBytes);
    object->Actions() = record.actions;
    // Open's result is not checked, so an object whose source fails to open still joins the
    // project.
    object->Open(record.sourcePath);
    // Opening sets what the source says; the record's length is the one
    // the document was edited with.
    object->SetLength(record.length);
    // AppendObject takes ownership and returns the pointer that placements will refer to.
    Known known{project->AppendObject(std::move(object)), {}};
    const int frames = known.object->PlacedFrameCount();
    known.frames.reserve(static_cast<std::size_t>(frames));
    // If two frames share a key, emplace keeps the first index.
    for (int frame = 0; frame < frames; ++frame) known.frames.emplace(known.object->PlacedFrameKey(frame), frame);
    byId.emplace(record.id, std::move(known));
  }
  for (std::size_t n = 0; n < file.timeSlots.size(); ++n) {
    std::vector<CActionNode>& placements = project->Slots().Slots()[n].Placements();
    placements.reserve(file.timeSlots[n].placements.size());
    for (const QtdPlacementRecord& p : file.timeSlots[n].placements) {
      const auto found = byId.find(p.objectId);
      if (found == byId.end()) return nullptr;
      CActionNode node;
      node.object = found->second.object;
      node.x = p.x;
      node.y = p.y;
      node.blackAndWhite = p.blackAndWhite;
      node.hidden = p.hidden;
      node.transparent = p.transparent;
      node.marker = p.marker;
      node.frameIndex = p.frameIndex;
      node.moveState = p.moveState;
      node.rasterOperation = p.rasterOperation;
      node.volume = p.volume;
      if (node.object->Kind() == kTimelineMovie) {
        node.frameKey = p.frameKey;
        // An empty table means the object gave no frames; the file's key is kept and movieFrame
        // stays at the node's default.
        if (!found->second.frames.empty()) {
          const auto frame = found->second.frames.find(p.frameKey);
          // A key the opened movie lacks refuses the file.
          if (frame == found->second.frames.end()) return nullptr;
          node.movieFrame = frame->second;
        }
      }
      placements.push_back(node);
    }
  }
  // Runs only once every object and slot exists; its failure refuses the file as well.
  if (!project->BindActions()) return nullptr;
  return project;
}
