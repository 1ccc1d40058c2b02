/*
 * The composer takes a buffer with TakeFrameBuffer, fills it and passes it to SendFrame. The
 * thread writes chunks in queue order and returns each frame's buffer to m_spareFrames. Finish
 * closes the queue and joins the thread, so all chunks handed before it are written unless a write
 * fails.
 */
#include "drovitong/export/export_writing_stage.h"

#include <utility>

#include "media/tong_avi_writer.h"

CExportWritingStage::CExportWritingStage(CTongAviWriter& writer, std::atomic<std::int32_t>& framesWritten)
    : m_writer(writer), m_framesWritten(framesWritten), m_thread([this] { Run(); }) {}

CExportWritingStage::~CExportWritingStage() { Finish(); }

std::vector<std::uint8_t> CExportWritingStage::TakeFrameBuffer(std::size_t bytes) {
  // With no spare buffer, a new empty vector is sized instead, so the first frames allocate.
  std::vector<std::uint8_t> buffer = m_spareFrames.TryPop().value_or(std::vector<std::uint8_t>{});
  buffer.resize(bytes);
  return buffer;
}

bool CExportWritingStage::SendSound(const std::uint8_t* pcm, std::size_t bytes) {
  return m_chunks.Push(Chunk{false, std::vector<std::uint8_t>(pcm, pcm + bytes)});
}

bool CExportWritingStage::SendFrame(std::vector<std::uint8_t> frame) {
  return m_chunks.Push(Chunk{true, std::move(frame)});
}

bool CExportWritingStage::Finish() {
  m_chunks.Close();
  // The joinable check lets the destructor call Finish again after an explicit Finish without
  // joining twice.
  if (m_thread.joinable()) m_thread.join();
  return !m_failed.load();
}

void CExportWritingStage::Run() {
  while (std::optional<Chunk> chunk = m_chunks.Pop()) {
    const auto size = static_cast<std::uint32_t>(chunk->bytes.size());
    const bool written = chunk->picture ? m_writer.WriteVideoFrame(chunk->bytes.data(), size)
                                        : m_writer.WriteAudioBlock(chunk->bytes.data(), size);
    if (!written) {
      // The composer's next hand-over fails and it stops; what is queued is
      // never written.
      m_failed = true;
      // Closing wakes a composer that waits on a full queue, so its Push returns false.
      m_chunks.Close();
      return;
    }
    if (chunk->picture) {
      ++m_framesWritten;
      // Only picture buffers are reused; a sound chunk's bytes were a copy and are dropped here.
      m_spareFrames.TryPush(std::move(chunk->bytes));
    }
  }
}
