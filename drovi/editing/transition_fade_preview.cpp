/*
 * Steps the preview's work picture one tick at a time. The constructor settles the mode and calls
 * Start, which resets the factor and the phase and copies A into the work buffer. Each Tick then
 * overwrites that buffer from A and B as the mode says. The buffer takes its size from A in Start,
 * and Scale and the dissolve loop index A and B up to that size.
 */
#include "drovi/editing/transition_fade_preview.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {

constexpr int kAlternateIntervalMs = 1000;
constexpr int kFadeIntervalMs = 200;
constexpr float kFadeStep = 0.1f;
constexpr float kDissolveStep = 0.04f;

// The byte is multiplied by the float and truncated, for example 255 x 0.5 = 127.5, which gives
// 127.
uint8_t Times(uint8_t byte, float factor) { return static_cast<uint8_t>(static_cast<int>(byte * factor)); }

}  // namespace

// Start runs here, so Picture() holds A before the first tick.
CTransitionFadePreview::CTransitionFadePreview(int mode, CTransitionPreviewPictures pictures)
    : m_mode(mode == kFadeThroughDark || mode == kDissolve ? mode : kAlternate),
      m_pictures(std::move(pictures)) {
  Start();
}

int CTransitionFadePreview::IntervalMs(int mode) {
  return mode == kFadeThroughDark || mode == kDissolve ? kFadeIntervalMs : kAlternateIntervalMs;
}

int CTransitionFadePreview::IntervalMs() const { return IntervalMs(m_mode); }

void CTransitionFadePreview::Start() {
  m_factor = 1.0f;
  m_showsB = false;
  m_phase = true;
  m_work.assign(m_pictures.A().begin(), m_pictures.A().end());
}

void CTransitionFadePreview::Scale(std::span<const uint8_t> from, float factor) {
  for (size_t i = 0; i < m_work.size(); ++i) m_work[i] = Times(from[i], factor);
}

void CTransitionFadePreview::Tick() {
  const std::span<const uint8_t> a = m_pictures.A();
  const std::span<const uint8_t> b = m_pictures.B();
  switch (m_mode) {
    case kAlternate: {
      m_showsB = !m_showsB;
      const std::span<const uint8_t> shown = m_showsB ? b : a;
      // Start left m_showsB false, so the first tick shows B.
      std::copy(shown.begin(), shown.end(), m_work.begin());
      break;
    }
    case kFadeThroughDark:
      if (m_phase) {
        // The factor is used before it is stepped, so the first tick shows A at full strength.
        // After the clamp to 0, the next tick scales B by 0, which is an all-black picture.
        Scale(a, m_factor);
        m_factor -= kFadeStep;
        if (m_factor < 0.0f) {
          m_factor = 0.0f;
          m_phase = false;
        }
      } else {
        Scale(b, m_factor);
        m_factor += kFadeStep;
        if (m_factor >= 1.0f) {
          m_factor = 1.0f;
          m_phase = true;
        }
      }
      break;
    case kDissolve: {
      // With f = 0.5, a = 200 and b = 100, the result is 50 + 100 = 150. The first tick, at f = 1,
      // shows A alone.
      const float rest = 1.0f - m_factor;
      for (size_t i = 0; i < m_work.size(); ++i)
        m_work[i] = static_cast<uint8_t>(
            std::min(255, static_cast<int>(b[i] * rest) + static_cast<int>(a[i] * m_factor)));
      m_factor -= kDissolveStep;
      // The dissolve jumps back to A with no pass in reverse.
      if (m_factor < 0.0f) m_factor = 1.0f;
      break;
    }
    default: break;
  }
}
