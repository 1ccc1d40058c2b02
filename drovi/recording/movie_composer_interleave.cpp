/*
 * Computes a recording's sound-block limit, the frames written after each sound block, and a
 * camera recording's retimed frame rate.
 */
#include "drovi/recording/movie_composer_interleave.h"

#include <cmath>

#include "media/pcm_block.h"

void CMovieComposerBlockLimit::SetDuration(std::int64_t ms) {
  m_durationMs = ms;
  Recompute();
}

void CMovieComposerBlockLimit::SkipStart(std::int64_t ms) {
  m_skippedMs += ms;
  Recompute();
}

void CMovieComposerBlockLimit::Recompute() {
  // Example: 10100 ms left with 250 ms blocks gives (10100 + 249) / 250 = 41 blocks; a skip
  // reaching the duration gives 0.
  const std::int64_t left = m_durationMs - m_skippedMs;
  // Rounded up: a movie's last part-block is recorded whole.
  m_limit = left <= 0 ? 0 : (left + kPcmBlockMs - 1) / kPcmBlockMs;
}

CMovieComposerInterleave::CMovieComposerInterleave(bool cameraMode, double framesPerBlock)
    : m_cameraMode(cameraMode), m_framesPerBlock(framesPerBlock), m_budget(framesPerBlock) {}

int CMovieComposerInterleave::FramesForBlock(int cameraFramesSinceBlock) const {
  if (m_cameraMode) return cameraFramesSinceBlock < 0 ? 0 : cameraFramesSinceBlock;
  return m_budget <= 0.0 ? 0 : static_cast<int>(std::floor(m_budget));
}

AviFrameRate CameraRecordingFrameRate(std::uint64_t frames, std::uint64_t blocks) {
  if (frames == 0 || blocks == 0) return {};
  // 300 frames over 40 blocks span 10 s, so r = 30000 and the period is 10^9 / 30000 = 33333.
  const double rate = static_cast<double>(frames) / (static_cast<double>(blocks) * 0.25) * 1000.0;
  const auto r = static_cast<std::uint32_t>(rate);
  if (r == 0) return {};
  return AviFrameRate{static_cast<std::uint32_t>(1e9 / r), r};
}
