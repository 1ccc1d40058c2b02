#pragma once
// The frame timing of a recording: the frame period, the frames that belong
// to one 250 ms sound block, and the frame drop of movie recordings. A movie
// is declared at a rate over 1001 while its frames arrive at the period; to
// match, the step (0.00106 by default) divided by the frame rate is added up
// frame by frame and every time the sum reaches one frame period a frame is
// left out: about one frame in 943.
#include <cstdint>

class CMovieComposerPacing {
 public:
  static constexpr double kDefaultDropStep = 0.00106;
  static constexpr std::uint32_t kDefaultFramePeriodUs = 40000;

  CMovieComposerPacing();

  // Microseconds a frame; 0 counts as 40000 (25 frames a second). Resets the
  // drop sum.
  void SetFrameRate(std::uint32_t microSecPerFrame);
  // The drop step before the division by the frame rate; resets the drop sum.
  void SetDropStep(double step);

  std::uint32_t FramePeriodUs() const { return m_periodUs; }
  // 10^9 / period to the nearest integer: frames a second × 1000.
  std::uint32_t Rate() const;
  double FramesPerSecond() const { return m_fps; }
  // Frames a second × 0.25.
  double FramesPerBlock() const { return m_fps * 0.25; }

  // Counts one movie frame; false when this frame is the one to leave out.
  bool TakeFrame();

 private:
  void Recompute();

  std::uint32_t m_periodUs = kDefaultFramePeriodUs;
  double m_dropStep = kDefaultDropStep;
  double m_fps = 25.0;
  double m_periodSeconds = 0.04;
  double m_frameStep = 0.0;
  double m_sum = 0.0;
};
