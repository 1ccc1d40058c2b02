#pragma once
// The frame pacing of a lecture recording, without threads: the video thread
// asks it whether to take a frame, tells it about each frame taken and shows
// it the clock after every pass.
//
// Time is cut into ticks of 200 ms (mode 0) or 250 ms (other modes), counted
// on the clock's own millisecond scale. Each tick wants its quota of frames:
// 5 (mode 0, 25 a second), 8 and 7 alternately from the first tick (mode 1,
// 30 a second), 5, 3, 2 or 1 (modes 2-5). The first tick records nothing.
// When a tick ends with fewer frames than its quota, the missing ones are
// reported so that the last frame is held for them; a pass that spans
// several ticks reports every frame of every tick it missed, so the picture
// never falls behind the sound however long a frame takes.
//
// Frame drop: the step (0.001 in the program) is added up, as a 32-bit
// float, for every frame kept and every frame a tick missed (its slot is
// written as a placeholder); once the sum reaches 1 the next frame taken is
// left out (still counted in its tick) and 1 is taken off: one slot in 1001,
// which matches the movie header's rate over 1001 however many frames the
// source fails to give.
#include <cstdint>

class CLectureFramePacer {
 public:
  static constexpr float kProgramDropStep = 0.001f;

  struct TickEnd {
    int ticks = 0;              // ticks that ended (0: still in the same tick)
    int missing = 0;            // frames the ended ticks wanted and did not get
    int framesInEndedTick = 0;  // frames taken since the previous tick end
  };

  // The tick length and a tick's quota by mode (tickIndex counts from the
  // thread's first tick, 0).
  static int TickMs(int mode);
  static int TickQuota(int mode, std::int64_t tickIndex);

  CLectureFramePacer(int mode, float dropStep, std::int64_t nowMs);

  // True when the current tick is recorded and has not had its quota.
  bool WantsFrame() const { return m_tickIndex > 0 && m_framesInTick < m_quota; }
  // Counts a frame taken in this tick; true when it is to be kept, false
  // when it is the frame the drop step leaves out.
  bool TakeFrame();
  // Looks at the clock after a pass.
  TickEnd Advance(std::int64_t nowMs);

  std::int64_t TickCounter() const { return m_tickIndex; }
  int Quota() const { return m_quota; }
  int FramesInTick() const { return m_framesInTick; }
  std::int64_t FramesCaptured() const { return m_framesCaptured; }
  std::int64_t DroppedFrames() const { return m_dropped; }

 private:
  std::int64_t TickOf(std::int64_t nowMs) const;

  int m_mode;
  int m_tickMs;
  float m_dropStep;
  float m_dropSum = 0.0f;
  std::int64_t m_lastTick;
  std::int64_t m_tickIndex = 0;
  int m_quota;
  int m_framesInTick = 0;
  std::int64_t m_framesCaptured = 0;
  std::int64_t m_dropped = 0;
};
