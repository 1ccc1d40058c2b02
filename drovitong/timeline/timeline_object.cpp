/*
 * Implements the base timeline object: the kind-neutral defaults the four kinds override, the
 * preview sound start/stop handshake, the picture buffer lease, and the document-file record.
 * StartSound, PrepareSound and StopSound share m_startStopMutex and two atomic flags.
 * FeedWaveBlock checks the stopped flag before asking the kind for a block. WriteRecord and
 * ReadRecord keep the same field order, except that ReadRecord starts after the kind.
 */
#include "drovitong/timeline/timeline_object.h"

#include <algorithm>

#include "drovitong/timeline/frame_form.h"
#include "drovitong/timeline/object_volume.h"
#include "drovitong/timeline/qtd_stream.h"
#include "media/pcm_block.h"

CTimelineObject::CTimelineObject(std::int32_t kind) : m_kind(kind) {}

CTimelineObject::~CTimelineObject() { CTimelineObject::Release(); }

bool CTimelineObject::Open(const std::string&) { return true; }

bool CTimelineObject::NextSoundBlock(std::int16_t*) { return false; }

void CTimelineObject::ResetSound() {}

void CTimelineObject::SeekSound(int) {}

bool CTimelineObject::DecodeSoundAt(const CActionNode&, std::int16_t*) { return false; }

bool CTimelineObject::FeedWaveBlock(std::int16_t* block) {
  // After StopSound, the feeder gets false at once without reaching the kind's decoder.
  if (m_stopped.load()) return false;
  return NextSoundBlock(block);
}

void CTimelineObject::StartSound(CPreviewSoundOutput& output) {
  std::lock_guard lock(m_startStopMutex);
  // exchange(true) sets the started flag and returns its old value, so a second call in one
  // preview adds no second source. Only PrepareSound clears the flag.
  if (m_stopped.load() || m_soundStarted.exchange(true)) return;
  m_output = &output;
  output.AddSource(this);
}

void CTimelineObject::PrepareSound() {
  std::lock_guard lock(m_startStopMutex);
  m_stopped = false;
  m_soundStarted = false;
}

void CTimelineObject::StopSound() {
  std::lock_guard lock(m_startStopMutex);
  m_stopped = true;
  // Taking the source out under the same lock as StartSound means a stop cannot fall between a
  // start's flag test and its AddSource.
  if (m_output != nullptr) m_output->RemoveSource(this);
  m_output = nullptr;
}

void CTimelineObject::Release() {
  StopSound();
  {
    std::lock_guard lock(m_pictureMutex);
    // Swapping with an empty vector frees the buffer's memory, which clear would keep.
    std::vector<std::uint8_t>().swap(m_picture);
  }
  // The action list is left empty here; ReadRecord puts a first entry back when it finds none.
  m_actions.clear();
}

CPictureLease CTimelineObject::PictureFor(const CActionNode& node, EPictureRoad) {
  // The base only records the placement's volume, which FinishSoundBlock later applies; it has no
  // picture to give.
  m_volume = node.volume;
  return {};
}

bool CTimelineObject::AllocatePicture(int width, int height) {
  const std::size_t bytes = FrameFormBytes(width, height);
  // A zero byte count from FrameFormBytes counts as a refused size and leaves the buffer and
  // header unchanged.
  if (bytes == 0) return false;
  m_picture.assign(bytes, 0);
  m_pictureHeader = FrameFormHeader(width, height);
  return true;
}

CPictureLease CTimelineObject::LeasePicture(std::unique_lock<std::mutex> lock) {
  // Returning an empty lease destroys the lock passed in, so the picture mutex is released here.
  if (m_picture.empty()) return {};
  return CPictureLease(std::move(lock), m_picture, m_pictureHeader.width, m_pictureHeader.height);
}

void CTimelineObject::FinishSoundBlock(std::int16_t* block) {
  ApplyObjectVolume(block, kPcmBlockSamples, m_volume.load());
  m_lastSoundBytes = kPcmBlockBytes;
}

int CTimelineObject::WriteRecord(std::FILE* file) const {
  // The order is the one ReadRecord expects: kind, name, source, then ten integers whose last one
  // is the action count, then the entries.
  bool ok = WriteQtdInt(file, m_kind) && WriteQtdString(file, m_name) && WriteQtdString(file, m_sourcePath);
  for (const std::int32_t value : {m_id, m_start, m_documentLength, m_layer, m_x, m_y, m_length, m_transparent,
                                   m_lastSoundBytes.load(), static_cast<std::int32_t>(m_actions.size())}) {
    // Because ok short-circuits, nothing more is written after the first failed write.
    ok = ok && WriteQtdInt(file, value);
  }
  for (const ActionEntry& entry : m_actions)
    ok = ok && WriteQtdInt(file, entry.code) && WriteQtdInt(file, entry.slotNumber) &&
         WriteQtdString(file, entry.text);
  return ok ? 1 : 0;
}

int CTimelineObject::ReadRecord(std::FILE* file) {
  const auto name = ReadQtdString(file);
  const auto source = ReadQtdString(file);
  // Everything is read into locals first, so a record cut short leaves the object's fields as they
  // were.
  if (!name || !source) return 0;
  std::int32_t values[10];
  for (std::int32_t& value : values) {
    const auto read = ReadQtdInt(file);
    if (!read) return 0;
    value = *read;
  }
  const std::int32_t actionCount = values[9];
  // Every entry takes at least 12 bytes; a count the file cannot hold is
  // refused before anything is made for it.
  if (actionCount < 0 || actionCount > (1 << 20)) return 0;
  std::vector<ActionEntry> actions;
  for (std::int32_t i = 0; i < actionCount; ++i) {
    const auto code = ReadQtdInt(file);
    const auto slot = ReadQtdInt(file);
    if (!code || !slot) return 0;
    const auto text = ReadQtdString(file);
    if (!text) return 0;
    actions.push_back(ActionEntry{*code, *slot, *text});
  }
  m_name = *name;
  m_sourcePath = *source;
  m_id = values[0];
  m_start = values[1];
  m_documentLength = values[2];
  m_layer = values[3];
  m_x = values[4];
  m_y = values[5];
  m_length = values[6];
  m_transparent = values[7];
  m_lastSoundBytes = values[8];
  // The constructed first entry takes the first entry read; the rest follow.
  if (m_actions.empty()) m_actions.emplace_back();
  // resize(1) keeps the current first entry and drops the rest. When the record has no actions,
  // that first entry stays as it was.
  m_actions.resize(1);
  if (!actions.empty()) {
    m_actions.front() = actions.front();
    // With three entries read, the first overwrites m_actions[0] and the other two are appended,
    // giving three in all.
    m_actions.insert(m_actions.end(), actions.begin() + 1, actions.end());
  }
  return 1;
}

void CTimelineObject::DrawRow(QPainter& painter, const TimelineRowGeometry& geometry, const QImage& icon) const {
  TimelineRowContent content;
  content.name = m_name;
  content.icon = icon;
  content.selected = IsSelected();
  content.start = m_start;
  content.length = m_length;
  // RowSpan is the kind's virtual choice; an empty span, as for the head, draws no span bar.
  content.span = RowSpan();
  DrawTimelineRow(painter, geometry, content);
}
