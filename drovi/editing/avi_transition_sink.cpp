/*
 * Hands a transition's frames and zero-filled PCM blocks straight to the movie's writer.
 */
#include "drovi/editing/avi_transition_sink.h"

#include <array>

#include "media/avi_writer.h"
#include "media/pcm_block.h"

bool CAviTransitionSink::WriteVideoFrame(const uint8_t* frame, uint32_t size) {
  return m_writer.WriteVideoFrame(frame, size);
}

bool CAviTransitionSink::WriteSilence() {
  // All bytes zero, built once and reused by every call.
  static const std::array<uint8_t, kPcmBlockBytes> kSilence{};
  return m_writer.WriteAudioBlock(kSilence.data(), kPcmBlockBytes);
}
