// The video thread: takes pictures from the source at the frame rate's pace,
// compresses them and queues them for the writer, with placeholders for the
// frames a tick did not get.
#include "drovi/recording/lecture_frame_pacer.h"
#include "drovi/recording/lecture_recorder.h"
#include "media/avi_writer.h"

namespace {

// A pass quicker than this sleeps before the next one.
constexpr std::int64_t kBusyPassMs = 20;
constexpr std::int64_t kIdleSleepMs = 10;
constexpr const char* kCompressFailedText = "화면을 압축하지 못했습니다.";

}  // namespace

void CLectureRecorder::VideoLoop(std::stop_token stop) {
  CLectureFramePacer pacer(m_mode, m_dropStep, m_clock->NowMs());
  const std::size_t frameBytes = DibImageBytes(m_inputFormat);
  std::vector<std::uint8_t> compressed(m_compressor->MaxCompressedSize());
  while (!stop.stop_requested() && m_running && !m_writerDone) {
    // The clock first, so that a frame counts in the tick it is taken in.
    const std::int64_t passStart = m_clock->NowMs();
    const CLectureFramePacer::TickEnd tick = pacer.Advance(passStart);
    if (tick.ticks > 0) {
      m_tickCounter = pacer.TickCounter();
      m_framesInLastTick = tick.framesInEndedTick;
      m_tickSeen = true;
      m_videoQueue.AddMissing(tick.missing);
    }
    if (pacer.WantsFrame()) {
      std::span<const std::uint8_t> frame = m_source->CaptureFrame();
      if (stop.stop_requested() || !m_running) break;
      if (!frame.empty() && frame.size() != frameBytes) {
        // A picture of another size is never cut or padded to the recording's
        // geometry: it is counted and the slot stays missing, as if the
        // source had given nothing (the previous picture holds).
        ++m_wrongSizeFrames;
        frame = {};
      }
      if (!frame.empty()) {
        if (pacer.TakeFrame()) {
          if (!QueueFrame(frame, compressed)) break;
        } else {
          QueueDroppedSlot();
        }
        m_framesCaptured = pacer.FramesCaptured();
        m_droppedFrames = pacer.DroppedFrames();
      }
    }
    if (m_clock->NowMs() - passStart < kBusyPassMs) m_clock->SleepMs(kIdleSleepMs, stop);
  }
  m_videoQueue.End();
}

bool CLectureRecorder::QueueFrame(std::span<const std::uint8_t> frame, std::vector<std::uint8_t>& compressed) {
  std::uint32_t size = 0;
  std::uint32_t keyFlags = 0;
  if (!m_compressor->CompressFrame(frame, compressed, size, keyFlags) || size > compressed.size()) {
    SetError(kErrorCompressFailed, kCompressFailedText);
    return false;
  }
  LectureRecordPtr record = NewLectureRecord(m_liveRecords);
  record->SetData(keyFlags, compressed.data(), size);  // the time field holds the key-frame flags
  record->m_blockNumber = m_micBlocks;
  record->m_tag = CLectureVideoQueue::kFrame;
  m_videoQueue.Push(std::move(record));
  return true;
}

void CLectureRecorder::QueueDroppedSlot() {
  LectureRecordPtr record = NewLectureRecord(m_liveRecords);
  record->m_blockNumber = m_micBlocks;
  record->m_tag = CLectureVideoQueue::kDropped;
  m_videoQueue.Push(std::move(record));
}
