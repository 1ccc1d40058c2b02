#pragma once
// What the effect panel's two preview windows show, one tick at a time,
// without any window: the chosen effect drawn from a sample picture and a
// second sample standing for the previous screen into a work picture of the
// same size (all in the frame form). The window's timer calls Tick and
// waits IntervalMs before the next one.
//
// Effects: the start window's 0–14 (0 the plain picture, 1 cross-fade,
// 2 fade in, 3 fade out then in, 4–11 moves in from the eight sides and
// corners, 12–14 unfold across, down and both ways); the end window's 0 and
// 51–67 (51 cross-fade away, 52 fade out, 53 hide, 54 show, 55 move, 56–58
// shrink, 59 black-and-white, 60–67 the raster operations of end effects
// 10–17). Any other number draws the plain picture.
#include <cstdint>
#include <span>
#include <vector>

class CEffectPreviewAnimation {
 public:
  static constexpr int kMoveStep = 5;        // pixels a tick
  static constexpr int kRatioSteps = 10;     // 0.1 a tick
  static constexpr int kPlainIntervalMs = 500;
  static constexpr int kAnimatedIntervalMs = 200;

  // Chooses the effect and starts its animation from the beginning.
  void SetEffect(int effect);
  int Effect() const { return m_effect; }
  int IntervalMs() const { return m_effect == 0 ? kPlainIntervalMs : kAnimatedIntervalMs; }

  // Draws the current step into work and moves on. The three pictures are
  // width × height × 3 bytes; false (nothing drawn) when one is short.
  bool Tick(std::span<const std::uint8_t> picture, std::span<const std::uint8_t> previous,
            std::span<std::uint8_t> work, int width, int height);

  // The blend or scale ratio of the step Tick draws next.
  float Ratio() const;
  // How many ticks into the current round the animation is.
  int Step() const { return m_step; }

 private:
  int m_effect = 0;
  int m_step = 0;
  std::vector<std::uint8_t> m_stretched;
};
