/*
 * Only CFrameDropper keeps state, and that state belongs to each instance. Call Write once per
 * frame, in frame order, for the dropping to follow the accumulator.
 */
#include "drovitong/export/export_timing.h"

#include <algorithm>
#include <cmath>

double ClampAudioSync(double value) {
  if (!(value > 0)) return 0;
  if (value >= 1) return std::nextafter(1.0, 0.0);
  return value;
}

int FramesInBlock(int fps, std::int64_t block) {
  // At 25 fps, 6+6+6+7 gives 25 frames per four blocks (one second). Otherwise 7+8 gives 15 frames
  // per two blocks, which is 30 per second.
  if (fps == 25) return block % 4 == 3 ? 7 : 6;
  return block % 2 == 1 ? 8 : 7;
}

double SoundStartFactor(double audioSync) { return 1.001 / (1.0 + ClampAudioSync(audioSync)); }

SoundStart SoundStartOf(std::int32_t startSlot, double factor, int fps) {
  // The slot is held to at least 1 so slot − 1 is never negative. At 30 fps, slot 31 gives 48000
  // frames: block 4, offset 0.
  const std::int64_t slot = std::max<std::int64_t>(1, std::lround(startSlot * factor));
  const std::int64_t frames = std::llround(static_cast<double>(slot - 1) * 48000.0 / fps);
  return SoundStart{frames / 12000, static_cast<int>(frames % 12000)};
}

bool CFrameDropper::Write(bool repeatsPrevious) {
  if (m_accumulator >= 1.0 || (repeatsPrevious && m_accumulator >= 0.0)) {
    m_accumulator -= 1;
    return false;
  }
  m_accumulator += m_step;
  return true;
}
