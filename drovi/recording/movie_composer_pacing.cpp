#include "drovi/recording/movie_composer_pacing.h"

#include <cmath>

#include "media/avi_frame_rate.h"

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

void CMovieComposerPacing::Recompute() {
  m_fps = 1e6 / m_periodUs;
  m_periodSeconds = 1.0 / m_fps;
  m_frameStep = m_dropStep / m_fps;
  m_sum = 0.0;
}

bool CMovieComposerPacing::TakeFrame() {
  m_sum += m_frameStep;
  if (m_sum + m_frameStep >= m_periodSeconds) {
    m_sum -= m_periodSeconds;
    return false;
  }
  return true;
}
