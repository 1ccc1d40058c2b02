#pragma once
// The picture of one small transition preview of the movie list, tick by
// tick, without its window: the window's timer calls Tick and paints
// Picture().
//
//   mode 0 (no transition): the picture becomes A and B in turn, B first;
//   mode 1 (fade through dark): while the phase is set, A x f and f drops by
//     0.1 (below 0 it becomes 0 and the phase clears); while clear, B x f and
//     f rises by 0.1 (at 1 or more it becomes 1 and the phase sets);
//   mode 2 (dissolve): (int)(B x (1 - f)) + (int)(A x f) and f drops by 0.04
//     (below 0 it starts again at 1).
//
// Every product is taken per byte in single precision and truncated. Start
// sets f to 1, the phase (A fades first) and shows A.
#include <cstdint>
#include <span>
#include <vector>

#include "drovi/editing/transition_preview_pictures.h"

class CTransitionFadePreview {
 public:
  enum EMode : int { kAlternate = 0, kFadeThroughDark = 1, kDissolve = 2 };
  static constexpr int kModes = 3;

  // A mode outside 0..2 counts as kAlternate.
  CTransitionFadePreview(int mode, CTransitionPreviewPictures pictures);

  int Mode() const { return m_mode; }
  // The timer interval of the mode: 1000 ms for mode 0, else 200 ms.
  int IntervalMs() const;
  static int IntervalMs(int mode);

  void Start();
  void Tick();

  float Factor() const { return m_factor; }
  bool Phase() const { return m_phase; }
  bool IsBlank() const { return m_pictures.IsBlank(); }
  // The work picture: 24-bit bottom-up, 146 x 96; empty when blank.
  std::span<const uint8_t> Picture() const { return m_work; }

 private:
  void Scale(std::span<const uint8_t> from, float factor);

  int m_mode;
  CTransitionPreviewPictures m_pictures;
  std::vector<uint8_t> m_work;
  float m_factor = 1.0f;
  bool m_showsB = false;  // mode 0
  bool m_phase = true;    // mode 1: A fades
};
