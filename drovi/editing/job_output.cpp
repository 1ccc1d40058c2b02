/*
 * Sends clip chunks straight to the writer and sends encoded frames and silence through m_encoded.
 * It notes whether the last video and sound written were copied, so the encoded path restarts the
 * writer's video sequence or audio stream once after copied chunks.
 */
#include "drovi/editing/job_output.h"

#include "media/avi_writer.h"

CJobOutput::CJobOutput(CAviWriter& writer) : m_writer(writer), m_encoded(writer) {}

bool CJobOutput::CopyVideo(std::span<const uint8_t> chunk, uint32_t indexFlags) {
  m_videoCopied = true;
  return m_writer.WriteCompressedFrame(chunk.data(), static_cast<uint32_t>(chunk.size()), indexFlags);
}

bool CJobOutput::WritePlaceholderFrame() {
  static constexpr uint8_t kPlaceholder = 0;
  m_videoCopied = true;
  // A single zero byte with index flags 0, which carries no key flag.
  return m_writer.WriteCompressedFrame(&kPlaceholder, 1, 0);
}

bool CJobOutput::CopySound(std::span<const uint8_t> chunk) {
  m_soundCopied = true;
  return m_writer.WriteEncodedAudio(chunk.data(), static_cast<uint32_t>(chunk.size()));
}

bool CJobOutput::WriteVideoFrame(const uint8_t* frame, uint32_t size) {
  if (m_videoCopied) {
    m_writer.RestartVideoSequence();
    m_videoCopied = false;
  }
  return m_encoded.WriteVideoFrame(frame, size);
}

bool CJobOutput::WriteSilence() {
  if (m_soundCopied) {
    // A failed restart fails this write and leaves the flag set, so the next silence tries the
    // restart again.
    if (!m_writer.RestartAudioStream()) return false;
    m_soundCopied = false;
  }
  return m_encoded.WriteSilence();
}
