/*
 * Paces movie frames against the sound. The period sets the derived rates, a running sum leaves
 * out frames at the drop step, and slot times catch frames that arrive ahead of the declared rate.
 * Both setters go through Recompute, which also clears the drop sum and the slots.
 */
#include "drovi/recording/movie_composer_pacing.h"

#include <cmath>

#include "media/avi_frame_rate.h"

// Recompute fills in m_frameStep, which the member defaults leave at 0.
CMovieComposerPacing::CMovieComposerPacing() { Recompute(); }

void CMovieComposerPacing::SetFrameRate(std::uint32_t microSecPerFrame) {
  m_periodUs = microSecPerFrame == 0 ? kDefaultFramePeriodUs : microSecPerFrame;
  Recompute();
}

void CMovieComposerPacing::SetDropStep(double step) {
  m_dropStep = std::isfinite(step) && step >= 0.0 ? step : kDefaultDropStep;
  Recompute();
}

std::uint32_t CMovieComposerPacing::Rate() const { return AviFrameRateForPeriod(m_periodUs).rate; }

std::int64_t CMovieComposerPacing::FramesForBlocks(int blocks) const {
  return static_cast<std::int64_t>(std::ceil(blocks * FramesPerBlock()));
}

void CMovieComposerPacing::Recompute() {
  m_fps = 1e6 / m_periodUs;
  m_periodSeconds = 1.0 / m_fps;
  m_frameStep = m_dropStep / m_fps;
  m_sum = 0.0;
  m_slotsTaken = 0;
}

bool CMovieComposerPacing::TakeFrame() {
  m_sum += m_frameStep;
  // With the default step at 25 fps, each frame adds 0.00004 s against a 0.04 s period, so about
  // every thousandth frame is left out.
  if (m_sum + m_frameStep >= m_periodSeconds) {
    m_sum -= m_periodSeconds;
    return false;
  }
  return true;
}

bool CMovieComposerPacing::IsSurplus(std::uint32_t timeMs) const {
  const std::int64_t timeUs = static_cast<std::int64_t>(timeMs) * 1000;
  if (m_slotsTaken == 0 || timeUs < m_lastTakenUs) return false;
  const std::int64_t slotUs = m_firstSlotUs + m_slotsTaken * static_cast<std::int64_t>(m_periodUs);
  // Take a 40000 µs period with frames every 20 ms, the first taken at 0 ms, so the next slot is
  // 40000 µs. A frame at 20 ms gives 20000 + 20000 ≤ 40000 and is surplus; one at 40 ms gives
  // 60000 and is taken.
  return timeUs + m_periodUs / 2 <= slotUs;
}

void CMovieComposerPacing::SlotTaken(std::uint32_t timeMs) {
  const std::int64_t timeUs = static_cast<std::int64_t>(timeMs) * 1000;
  if (m_slotsTaken == 0 || timeUs < m_lastTakenUs) {
    m_firstSlotUs = timeUs;
    m_slotsTaken = 0;
  }
  ++m_slotsTaken;
  m_lastTakenUs = timeUs;
}
