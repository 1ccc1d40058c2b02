#pragma once
// The effect panel's arithmetic, free of widgets: the action list's times,
// the ratio of a rendered frame, the sizes of the unfolding and shrinking
// pictures, and the positions of a move.
#include <optional>
#include <string>
#include <vector>

// "%03d:%02d:%03d": minutes, seconds and milliseconds of (slot − 1) ÷ fps.
std::string FormatActionTime(int slot, int fps);
// Frame k of a rendered effect: r = k ÷ fps in single precision.
float EffectRatio(int frame, int fps);
// The unfolding side trunc(r × size) and the shrinking side
// trunc((1 − r) × size), single precision.
int UnfoldSize(float ratio, int size);
int ShrinkSize(float ratio, int size);
// Where a side of size stands centred in full.
inline int CentredOffset(int full, int size) { return (full - size) / 2; }
// Nearest neighbour: destination index j of destination samples takes this
// source index.
int NearestSource(int j, int source, int destination);

struct MoveSlot {
  int x = 0;
  int y = 0;
  int state = 0;  // 1 on the move's first slot, 2 after
};
// Slot i (0 … duration − 1) of a move stands at start + trunc(i × step) with
// step = (target − start) ÷ duration; the slots after it stand at the
// target. Nothing for a duration below 1, which would divide by 0.
std::optional<std::vector<MoveSlot>> PlanMove(int startX, int startY, int targetX, int targetY, int duration);
inline MoveSlot MoveTarget(int targetX, int targetY) { return {targetX, targetY, 2}; }
