#pragma once
// How far a recording's picture ends from its sound after a stretch of
// virtual time, for each engine's frame drop alone: the frames the pacer
// keeps, shown at the rate the file declares (frames a second × 1000 over
// 1001), against the sound of the frames it was offered. Positive: the
// picture ends after the sound.
#include <cstdint>

struct FrameDropDrift {
  std::int64_t framesOffered = 0;
  std::int64_t framesKept = 0;
  double soundSeconds = 0.0;
  double pictureSeconds = 0.0;
  double DriftMs() const { return (pictureSeconds - soundSeconds) * 1000.0; }
};

// The lecture engine's pacer in a frame-rate mode (0: 25 a second, 1: 30)
// with the drop step, its clock advanced 10 ms a pass and every frame it
// wants taken.
FrameDropDrift LecturePacerDrift(int mode, float dropStep, double seconds);

// The movie composer's pacing with the drop step, fed the frame times of a
// movie of this frame period.
FrameDropDrift ComposerPacingDrift(std::uint32_t framePeriodUs, double dropStep, double seconds);
