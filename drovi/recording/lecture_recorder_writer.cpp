// The writer thread: one sound chunk per microphone block, then the frame
// rate's quota of video chunks (the last picture repeated once the pictures
// have ended); every record is freed once written. The file
// is always finished with its index and closed.
#include "drovi/recording/lecture_block_quota.h"
#include "drovi/recording/lecture_recorder.h"
#include "media/avi_writer.h"
#include "platform/message_box.h"

void CLectureRecorder::WriterLoop(std::stop_token stop) {
  // A stop before the third microphone block leaves the movie empty.
  if (m_writerGate.Wait(stop)) {
    m_videoQueue.WaitFirst();
    WriteBlocks();
  }
  FinishFile();
}

void CLectureRecorder::WriteBlocks() {
  CLectureBlockQuota quota(m_mode);
  int owed = 0;  // placeholders the last video record still wants
  while (std::optional<LectureRecordPtr> block = m_micQueue.Pop()) {
    if (!m_writer->WriteAudioBlock((*block)->Data(), (*block)->Size())) return WriteFailed();
    ++m_audioChunks;
    block->reset();

    // A record's placeholders that do not fit go into the next block, so
    // every block carries exactly its quota. Once the pictures have ended
    // (the recording stopped before a block's pictures were taken) the last
    // picture stays for the rest of the sound, so both end together; a
    // recording without pictures keeps none.
    for (int slots = quota.Current(); slots > 0; --slots) {
      if (owed > 0) {
        if (!WritePlaceholder()) return WriteFailed();
        --owed;
        continue;
      }
      LectureRecordPtr video = m_videoQueue.Pop();
      if (!video) {
        if (m_videoChunks == 0) break;
        if (!WritePlaceholder()) return WriteFailed();
        continue;
      }
      if (!WriteVideoRecord(*video)) return WriteFailed();
      owed = video->m_repeatCount;
    }
    ++m_writerBlocks;
    if (m_error != kErrorNone) return;
    quota.Advance();
  }
}

bool CLectureRecorder::WriteVideoRecord(const CFrameRecord& record) {
  switch (record.m_tag) {
    case CLectureVideoQueue::kFrame:
      if (!m_writer->WriteCompressedFrame(record.Data(), record.Size(), record.m_time)) return false;
      ++m_videoChunks;
      return true;
    case CLectureVideoQueue::kGap:
      return WritePlaceholder();
    default:  // a dropped frame takes its slot and writes nothing
      return true;
  }
}

bool CLectureRecorder::WritePlaceholder() {
  static constexpr std::uint8_t kZero = 0;
  if (!m_writer->WriteCompressedFrame(&kZero, 1, 0)) return false;
  ++m_videoChunks;
  return true;
}

void CLectureRecorder::WriteFailed() {
  const std::string text = m_writer->HasError() ? m_writer->ErrorText() : std::string("동영상 파일을 쓰지 못했습니다.");
  SetError(kErrorWriteFailed, text);
  PostMessageBox(text);
}

void CLectureRecorder::FinishFile() {
  if (m_writer) {
    m_writer->WriteIndex();
    if (!m_writer->Close() && m_error == kErrorNone) SetError(kErrorWriteFailed, m_writer->ErrorText());
    m_writer.reset();
  }
  // Nothing more is queued; what is left goes now.
  m_micQueue.Close();
  m_micQueue.Clear();
  m_videoQueue.Abandon();
  m_writerDone = true;
}
