/*
 * Turns grabbed sound buffers into PCM blocks and routes each one by the current mode. BufferCB
 * records that a buffer arrived and truncates its sample time to whole ms, clamping negatives to
 * 0. It then pushes the bytes through the converter, whose callback runs Deliver once per
 * completed block. Deliver reads the mode and target at that moment; a null target or unknown mode
 * drops the block.
 */
#include "media/audio_grabber_callback.h"

#include <algorithm>
#include <cmath>

void CAudioGrabberCallback::BufferCB(double sampleTime, const std::uint8_t* buffer, std::size_t length) {
  if (m_drop) return;
  m_firstBuffer = false;
  const auto timeMs = static_cast<std::uint32_t>(std::max(0.0, std::trunc(sampleTime * 1000.0)));
  m_converter.Push(buffer, length,
                   [&](const std::uint8_t* block, std::size_t size) { Deliver(timeMs, block, size); });
}

void CAudioGrabberCallback::Deliver(std::uint32_t timeMs, const std::uint8_t* block, std::size_t size) {
  const auto bytes = static_cast<std::uint32_t>(size);
  switch (m_mode.load()) {
    case kComposerMusic:
      if (IMovieComposerInput* composer = m_composer.load()) composer->OnMusicBlock(timeMs, block, bytes);
      break;
    case kLectureMusic:
      if (ILectureEngineInput* engine = m_lectureEngine.load()) engine->OnMusicBlock(timeMs, block, bytes);
      break;
    case kLectureMovieSound:
      if (ILectureEngineInput* engine = m_lectureEngine.load()) engine->OnMovieSoundBlock(timeMs, block, bytes);
      break;
    default:
      break;
  }
}
