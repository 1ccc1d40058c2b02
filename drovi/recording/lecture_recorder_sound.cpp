// The sound inputs: microphone blocks levelled, echoed and mixed with the
// music and the movie sound that are due, then queued for the writer.
#include <algorithm>
#include <cstring>

#include "drovi/recording/lecture_recorder.h"
#include "media/pcm_saturating_add.h"
#include "media/pcm_block.h"

// Copies at most kPcmBlockBytes bytes, so a longer input is cut to one block. Volume is scaled
// only below kPcmLevelFull, and the level used is stored on the record.
LectureRecordPtr CLectureRecorder::NewSoundRecord(std::uint32_t timeMs, const std::uint8_t* data, std::uint32_t size,
                                                  int level) {
  LectureRecordPtr record = NewLectureRecord(m_liveRecords);
  record->SetData(timeMs, data, std::min<std::uint32_t>(size, kPcmBlockBytes));
  if (level < kPcmLevelFull) record->ScaleVolume(level);
  record->m_level = level;
  return record;
}

void CLectureRecorder::OnMicBlock(std::uint32_t timeMs, const std::uint8_t* data, std::uint32_t size) {
  // Blocks that arrive once the writer has finished are ignored, as are null or empty inputs.
  if (!m_running || m_writerDone || data == nullptr || size == 0) return;
  LectureRecordPtr block = NewSoundRecord(timeMs, data, size, m_micLevel);
  {
    // This copy is taken before the echo and the mixing, so m_micCopy holds only the levelled
    // microphone sound. It must hold at least kPcmBlockBytes bytes.
    std::lock_guard lock(m_copyMutex);
    std::memcpy(m_micCopy.data(), block->Data(), block->Size());
  }
  // Echo: the previous block as it was written (levelled, echoed, mixed).
  if (m_echo && !m_previousMic.empty()) {
    block->MixWithBuffer(m_previousMic);
  }
  // Due music and movie blocks are judged by the count taken before this block; for example, a
  // music block stamped 5 goes into the first microphone block whose before value is at least 5 +
  // kMusicLag.
  const int before = m_micBlocks;
  MixDue(*block, before);
  // The block is saved after mixing and is sized in 2-byte samples, so the next echo also carries
  // the music and movie sound.
  m_previousMic.resize(block->Size() / 2);
  std::memcpy(m_previousMic.data(), block->Data(), m_previousMic.size() * 2);

  m_micQueue.TryPush(std::move(block));
  const int count = before + 1;
  m_micBlocks = count;
  // The writer gate is opened once, when the count reaches kWriterStartBlocks.
  if (count == kWriterStartBlocks) m_writerGate.Set();
}

// At most one music block and one movie block are added per microphone block; m_mixed marks only
// the music.
void CLectureRecorder::MixDue(CFrameRecord& block, int micBlocksBefore) {
  if (LectureRecordPtr music = m_musicQueue.TakeDue(micBlocksBefore, kMusicLag)) {
    AddPcmSaturating(block.Data(), block.Size(), music->Data(), music->Size());
    block.m_mixed = 1;
  }
  if (LectureRecordPtr movie = m_movieQueue.TakeDue(micBlocksBefore, kMovieSoundLag)) {
    AddPcmSaturating(block.Data(), block.Size(), movie->Data(), movie->Size());
  }
}

int CLectureRecorder::OnMovieSoundBlock(std::uint32_t timeMs, const std::uint8_t* block, std::uint32_t size) {
  if (!m_running || block == nullptr || size == 0) return 1;
  LectureRecordPtr record = NewSoundRecord(timeMs, block, size, m_movieLevel);
  // The microphone block count at arrival is the basis TakeDue measures the lag from.
  record->m_blockNumber = m_micBlocks;
  {
    std::lock_guard lock(m_copyMutex);
    m_movieCopy.assign(record->Data(), record->Data() + record->Size());
  }
  m_movieQueue.Push(std::move(record));
  ++m_movieBlocks;
  return 1;
}

int CLectureRecorder::OnMusicBlock(std::uint32_t timeMs, const std::uint8_t* block, std::uint32_t size) {
  // Music blocks are ignored while music is off; every path returns 1.
  if (!m_running || !m_musicOn || block == nullptr || size == 0) return 1;
  LectureRecordPtr record = NewSoundRecord(timeMs, block, size, m_musicLevel);
  record->m_blockNumber = m_micBlocks;
  {
    std::lock_guard lock(m_copyMutex);
    std::memcpy(m_musicCopy.data(), record->Data(), record->Size());
  }
  m_musicQueue.Push(std::move(record));
  ++m_musicBlocks;
  return 1;
}
