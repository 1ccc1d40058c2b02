#pragma once
// The frame timing of a recording: the frame period, the frames that belong
// to one 250 ms sound block, and the frames a movie recording leaves out.
//
// The drop step: a movie is declared at a rate over 1001 while its frames
// arrive at the period; to match, the step (0.001 by default) divided by
// the frame rate is added up frame by frame and every time the sum reaches
// one frame period a frame is left out: one frame in 1000, so that over an
// hour the picture ends within a frame of the sound.
//
// The surplus: the writer lays down the declared rate's share of frames per
// sound block, so a movie that delivers more frames than its declared rate
// (50 a second declared at 40000 µs) would fall ever further behind its
// sound. Each frame taken has a slot, the first frame's time plus one period
// per frame taken; a frame that comes half a period or more before its slot
// is surplus and left out, so the picture keeps the sound's pace. A frame
// whose time goes back (a seek) starts the slots afresh.
#include <cstdint>

class CMovieComposerPacing {
 public:
  static constexpr double kDefaultDropStep = 0.001;
  static constexpr std::uint32_t kDefaultFramePeriodUs = 40000;

  CMovieComposerPacing();

  // Microseconds a frame; 0 counts as 40000 (25 frames a second). Resets the
  // drop sum and the slots.
  void SetFrameRate(std::uint32_t microSecPerFrame);
  // The drop step before the division by the frame rate; resets the drop sum
  // and the slots.
  void SetDropStep(double step);

  std::uint32_t FramePeriodUs() const { return m_periodUs; }
  // 10^9 / period to the nearest integer: frames a second × 1000.
  std::uint32_t Rate() const;
  double FramesPerSecond() const { return m_fps; }
  // Frames a second × 0.25.
  double FramesPerBlock() const { return m_fps * 0.25; }
  // The frames of that many blocks, rounded up.
  std::int64_t FramesForBlocks(int blocks) const;

  // Counts one movie frame; false when this frame is the one to leave out.
  bool TakeFrame();

  // True when a movie frame at timeMs comes before its slot.
  bool IsSurplus(std::uint32_t timeMs) const;
  // A frame at timeMs went into the recording: the next slot is a period on.
  void SlotTaken(std::uint32_t timeMs);
  // A new recording: the next frame taken opens the slots.
  void RestartSlots() { m_slotsTaken = 0; }

 private:
  void Recompute();

  std::uint32_t m_periodUs = kDefaultFramePeriodUs;
  double m_dropStep = kDefaultDropStep;
  double m_fps = 25.0;
  double m_periodSeconds = 0.04;
  double m_frameStep = 0.0;
  double m_sum = 0.0;
  std::int64_t m_firstSlotUs = 0;
  std::int64_t m_lastTakenUs = 0;
  std::int64_t m_slotsTaken = 0;
};
