/*
 * Maps the clock onto ticks, counts the frames of each tick and keeps the drop sum. TakeFrame adds
 * the step for each kept frame. Advance adds it for each frame the ended ticks missed, then opens
 * the next tick with its quota.
 */
#include "drovi/recording/lecture_frame_pacer.h"

int CLectureFramePacer::TickMs(int mode) { return mode == 0 ? 200 : 250; }

int CLectureFramePacer::TickQuota(int mode, std::int64_t tickIndex) {
  switch (mode) {
    case 0: return 5;
    case 1: return tickIndex % 2 == 0 ? 8 : 7;
    case 2: return 5;
    case 3: return 3;
    case 4: return 2;
    default: return 1;
  }
}

CLectureFramePacer::CLectureFramePacer(int mode, float dropStep, std::int64_t nowMs)
    : m_mode(mode), m_tickMs(TickMs(mode)), m_dropStep(dropStep), m_quota(TickQuota(mode, 0)) {
  m_lastTick = TickOf(nowMs);
}

std::int64_t CLectureFramePacer::TickOf(std::int64_t nowMs) const {
  // Floor division, so that a clock before its epoch still ticks evenly.
  std::int64_t tick = nowMs / m_tickMs;
  // Example with 250 ms ticks: -1 ms gives 0 by division, then -1.
  if (nowMs % m_tickMs != 0 && nowMs < 0) --tick;
  return tick;
}

bool CLectureFramePacer::TakeFrame() {
  ++m_framesCaptured;
  ++m_framesInTick;
  // The truncated sum is non-zero once it reaches 1; a dropped frame adds no step.
  if (static_cast<int>(m_dropSum) != 0) {
    m_dropSum -= 1.0f;
    ++m_dropped;
    return false;
  }
  m_dropSum += m_dropStep;
  return true;
}

CLectureFramePacer::TickEnd CLectureFramePacer::Advance(std::int64_t nowMs) {
  const std::int64_t current = TickOf(nowMs);
  if (current <= m_lastTick) return {};
  const std::int64_t ended = current - m_lastTick;
  std::int64_t wanted = 0;
  for (std::int64_t i = 0; i < ended; ++i) {
    const std::int64_t index = m_tickIndex + i;
    // Tick 0 wants nothing. Example in mode 1: with tickIndex 1 and two ticks ended, 7 + 8 = 15
    // frames are wanted.
    if (index > 0) wanted += TickQuota(m_mode, index);
  }
  TickEnd end;
  end.ticks = static_cast<int>(ended);
  // Only the frames of the tick in progress count against the wanted total.
  end.missing = static_cast<int>(wanted - (m_tickIndex > 0 ? m_framesInTick : 0));
  // The missing frames' placeholder slots are in the file as much as frames.
  if (end.missing > 0) m_dropSum += m_dropStep * static_cast<float>(end.missing);
  end.framesInEndedTick = m_framesInTick;
  m_tickIndex += ended;
  m_lastTick = current;
  m_quota = TickQuota(m_mode, m_tickIndex);
  m_framesInTick = 0;
  return end;
}
