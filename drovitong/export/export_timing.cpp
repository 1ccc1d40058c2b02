#include "drovitong/export/export_timing.h"

#include <cmath>

double ClampAudioSync(double value) {
  if (!(value > 0)) return 0;
  if (value >= 1) return std::nextafter(1.0, 0.0);
  return value;
}

int FramesInBlock(int fps, std::int64_t block) {
  if (fps == 25) return block % 4 == 3 ? 7 : 6;
  return block % 2 == 1 ? 8 : 7;
}

double SoundStartFactor(double audioSync) { return 1.001 / (1.0 + ClampAudioSync(audioSync)); }

bool StartsSoundingInBlock(std::int32_t startSlot, double factor, std::int32_t first, int count) {
  const auto mapped = static_cast<std::int64_t>(std::lround(startSlot * factor));
  return first <= mapped && mapped < static_cast<std::int64_t>(first) + count;
}

bool CFrameDropper::Write(bool repeatsPrevious) {
  if (m_accumulator >= 1.0 || (repeatsPrevious && m_accumulator >= 0.0)) {
    m_accumulator -= 1;
    return false;
  }
  m_accumulator += m_step;
  return true;
}
