/*
 * Holds one opened movie for the list: its reader, picture size, first frame and thumbnail, plus
 * its section and transition settings. OpenOwnMovie must succeed first; until then the other
 * members return nothing, 0 or false. A read goes PrepareRead, BeginRead, ReadNextChunk until the
 * end, then EndRead, and the atomic m_reading lets only one pass run at a time. The section and
 * transition fields are read and set only under one mutex.
 */
#include "drovi/editing/source_clip.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "drovi/editing/clip_cell.h"
#include "drovi/editing/clip_read_failure.h"
#include "drovi/editing/clip_thumbnail.h"
#include "drovi/editing/transition_names.h"
#include "media/avi_byte_source.h"
#include "media/avi_examiner.h"
#include "platform/ac3_format.h"

// A new clip starts with the display name of no transition.
CSourceClip::CSourceClip() : m_transitionName(TransitionDisplayName(kTransitionNone)) {}

CSourceClip::~CSourceClip() {
  if (m_reader) m_reader->Close();
}

int CSourceClip::OpenOwnMovie(const std::string& path, const std::string& title) {
  // A clip opens once; a second call returns 0 and keeps the first movie.
  if (m_open) return 0;
  auto reader = std::make_unique<CAviInspector>();
  // The file the reader reads, kept to ask for its read errors.
  reader->SetSourceOpener([this](const std::string& opened) -> std::unique_ptr<IAviByteSource> {
    std::unique_ptr<CAviFileSource> source = CAviFileSource::Open(opened);
    m_source = source.get();
    return source;
  });
  if (!reader->OpenOwnMovie(path)) {
    reader->Close();
    // Cleared because the reader it pointed into has just been closed.
    m_source = nullptr;
    return 0;
  }
  // Nothing is stored until the open succeeds, so a failed call leaves the clip unopened.
  m_path = path;
  m_title = title;
  m_width = reader->GetWidth();
  m_height = reader->GetHeight();
  m_frameFormat = Rgb24Format(m_width, m_height);
  // The reader's frame size replaces the one Rgb24Format computed.
  m_frameFormat.sizeImage = reader->FrameBytes();
  m_firstFrame.assign(reader->FirstFrame().begin(), reader->FirstFrame().end());
  m_reader = std::move(reader);
  // This runs after m_title is set, because the thumbnail carries the title.
  MakeThumbnail();
  m_open = true;
  return 1;
}

void CSourceClip::MakeThumbnail() { m_thumbnail = MakeClipThumbnail(m_firstFrame, m_width, m_height, m_title); }

// Changes only the id; the name stays as it was.
void CSourceClip::SetTransitionId(uint32_t id) {
  std::lock_guard lock(m_transitionMutex);
  m_transitionId = id;
}

void CSourceClip::SetTransition(uint32_t id, const std::string& name) {
  std::lock_guard lock(m_transitionMutex);
  m_transitionId = id;
  m_transitionName = name;
}

void CSourceClip::SetTransitionLength(uint32_t seconds) {
  std::lock_guard lock(m_transitionMutex);
  m_transitionSeconds = seconds;
}

uint32_t CSourceClip::TransitionId() const {
  std::lock_guard lock(m_transitionMutex);
  return m_transitionId;
}

std::string CSourceClip::TransitionName() const {
  std::lock_guard lock(m_transitionMutex);
  return m_transitionName;
}

uint32_t CSourceClip::TransitionLength() const {
  std::lock_guard lock(m_transitionMutex);
  return m_transitionSeconds;
}

void CSourceClip::SetSection(uint32_t startMs, uint32_t endMs) {
  std::lock_guard lock(m_transitionMutex);
  m_sectionStart = startMs;
  m_sectionEnd = endMs;
}

uint32_t CSourceClip::SectionStart() const {
  std::lock_guard lock(m_transitionMutex);
  return m_sectionStart;
}

uint32_t CSourceClip::SectionEnd() const {
  std::lock_guard lock(m_transitionMutex);
  return m_sectionEnd;
}

bool CSourceClip::PrepareRead() {
  // Refused during a read pass, while the statistics it would replace are being counted.
  if (!m_open || m_reading) return false;
  const std::vector<AviIndexEntry>& index = m_reader->Index();
  const int videoEntries = static_cast<int>(std::count_if(
      index.begin(), index.end(), [](const AviIndexEntry& entry) { return entry.chunkId == kAviVideoChunkId; }));
  // Every sound block counts, the last one too, with the frames it spans.
  const int blocks = static_cast<int>(std::count_if(
      index.begin(), index.end(), [](const AviIndexEntry& entry) { return entry.chunkId == kAviAudioChunkId; }));
  const uint32_t rate = m_reader->GetFramesPerSecond();
  m_statistics = ComputeClipReadStatistics(blocks, FramesForBlocks(blocks, rate), videoEntries,
                                           static_cast<int>(index.size()), m_reader->GetMicroSecPerFrame(),
                                           rate);
  auto sound = std::make_shared<ClipSoundSource>();
  sound->path = m_path;
  sound->movieListOffset = m_reader->MovieListOffset();
  std::copy_if(index.begin(), index.end(), std::back_inserter(sound->chunks),
               [](const AviIndexEntry& entry) { return entry.chunkId == kAviAudioChunkId; });
  std::error_code error;
  // The size is the file's size on disk; if that fails it is the opened source's length, and 0
  // without a source.
  sound->plannedBytes = std::filesystem::file_size(m_path, error);
  if (error) sound->plannedBytes = m_source != nullptr ? m_source->Length() : 0;
  sound->start = ClipSoundStartOf(CClipSoundDecoder::ReadStreamHead(*sound, kAc3FrameBytes),
                                  sound->chunks.empty() ? 0 : sound->chunks.back().size);
  m_sound = std::move(sound);
  return true;
}

bool CSourceClip::BeginRead() {
  if (!m_open) return false;
  bool idle = false;
  // Only the caller that switches the flag from false to true starts the pass; any other caller
  // gets false.
  if (!m_reading.compare_exchange_strong(idle, true)) return false;
  if (!m_reader->BeginRead()) {
    // The flag is released when the reader cannot begin.
    m_reading = false;
    return false;
  }
  return true;
}

int CSourceClip::ReadNextChunk() {
  // Stops at the planned count even if the index holds more, and counts only chunks actually
  // found.
  if (!m_reading || m_statistics.chunksRead >= m_statistics.chunksToRead) return CAviInspector::kEndOfIndex;
  const int found = m_reader->ReadNextChunk();
  if (found == CAviInspector::kEndOfIndex) return found;
  ++m_statistics.chunksRead;
  return found;
}

std::string CSourceClip::ChunkLoss(const AviIndexEntry& entry) const {
  if (!m_open) return {};
  // This is the chunk's end in the file. With a movie list offset of 2048, an entry offset of 100
  // and a size of 500, it is 2048 + 100 + 8 + 500 = 2656, where 8 is the RIFF chunk's id and size.
  const uint64_t end = m_reader->MovieListOffset() + entry.offset + 8 + entry.size;
  return ClipReadFailure(m_path, m_sound ? m_sound->plannedBytes : 0, end, m_source ? m_source->ReadError() : 0);
}

void CSourceClip::EndRead() {
  if (!m_reading) return;
  m_reader->EndRead();
  m_reading = false;
}

void CSourceClip::SetDecodeWhileReading(bool decode) {
  // Ignored outside a read pass.
  if (m_reading) m_reader->SetDecodeWhileReading(decode);
}

bool CSourceClip::DecodeVideoChunk() { return m_reading && m_reader->DecodeVideoChunk(); }

std::span<const AviIndexEntry> CSourceClip::IndexEntries() const {
  return m_reader ? std::span<const AviIndexEntry>(m_reader->Index()) : std::span<const AviIndexEntry>();
}

std::span<const uint8_t> CSourceClip::DecodedFrame() const {
  return m_reader ? m_reader->DecodedFrame() : std::span<const uint8_t>();
}

std::span<const uint8_t> CSourceClip::VideoChunk() const {
  return m_reader ? m_reader->VideoChunk() : std::span<const uint8_t>();
}

uint32_t CSourceClip::VideoChunkFlags() const { return m_reader ? m_reader->VideoChunkFlags() : 0; }

std::span<const uint8_t> CSourceClip::AudioChunk() const {
  return m_reader ? m_reader->AudioChunk() : std::span<const uint8_t>();
}

int CSourceClip::FindAudioBlock(int n, int& keyPosition) {
  // The outputs are zeroed first, so an unopened clip answers 0 in both.
  keyPosition = 0;
  return m_open ? m_reader->FindAudioBlock(n, keyPosition) : 0;
}

int CSourceClip::FindKeyFrameBefore(int n, int& framePosition) {
  framePosition = 0;
  return m_open ? m_reader->FindKeyFrameBefore(n, framePosition) : 0;
}

bool CSourceClip::SeekToEntry(int n, int& videoCount, int& audioCount) {
  videoCount = 0;
  audioCount = 0;
  return m_open && m_reader->SeekToEntry(n, videoCount, audioCount);
}

void CSourceClip::DrawCell(QPainter& painter, int x, int y) const {
  // The transition name is fetched under its lock.
  DrawClipCell(painter, x, y, m_thumbnail, TransitionName(), m_selected);
}
