/*
 * Steps through the per-block video-chunk quota of each frame-rate mode; only modes 0 and 1 change
 * it, through a phase counter.
 */
#include "drovi/recording/lecture_block_quota.h"

CLectureBlockQuota::CLectureBlockQuota(int mode) : m_mode(mode) {
  switch (mode) {
    case 0: m_phase = 0; m_quota = 6; break;
    case 1: m_phase = 1; m_quota = 8; break;
    case 2: m_quota = 5; break;
    case 3: m_quota = 3; break;
    case 4: m_quota = 2; break;
    default: m_quota = 1; break;
  }
}

void CLectureBlockQuota::Advance() {
  if (m_mode == 0) {
    ++m_phase;
    if (m_phase < 4) {
      m_quota = 6;
    } else {
      m_phase = 0;
      m_quota = 7;
    }
  } else if (m_mode == 1) {
    // The phase flips 1, 0, 1, so the quota goes 8, 7, 8.
    m_phase = 1 - m_phase;
    m_quota = 7 + m_phase;
  }
}
