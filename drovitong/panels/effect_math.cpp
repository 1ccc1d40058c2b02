/*
 * Holds the effect panel's arithmetic as plain functions with no shared state: the action list's
 * time text, the ratio of a rendered frame and the sizes it gives, the nearest-neighbour index
 * mapping, and the position of each slot of a move.
 */
#include "drovitong/panels/effect_math.h"

#include <cstdint>
#include <cstdio>

std::string FormatActionTime(int slot, int fps) {
  if (fps < 1) fps = 1;
  // Slot 1 is time zero, and slots below 1 clamp to 0. For example, slot 76 at 25 fps gives 75 ×
  // 1000 ÷ 25 = 3000 ms, shown as 000:03:000. The product is taken in 64 bits so a large slot
  // cannot overflow before the division.
  const std::int64_t millis = static_cast<std::int64_t>(slot - 1 < 0 ? 0 : slot - 1) * 1000 / fps;
  char text[32];
  std::snprintf(text, sizeof text, "%03d:%02d:%03d", static_cast<int>(millis / 60000),
                static_cast<int>(millis / 1000 % 60), static_cast<int>(millis % 1000));
  return text;
}

float EffectRatio(int frame, int fps) { return static_cast<float>(frame) / static_cast<float>(fps); }

int UnfoldSize(float ratio, int size) { return static_cast<int>(ratio * static_cast<float>(size)); }

int ShrinkSize(float ratio, int size) { return static_cast<int>((1.0f - ratio) * static_cast<float>(size)); }

int NearestSource(int j, int source, int destination) {
  // A destination of 0 or below gives index 0 instead of dividing by zero. For example, j = 3 of 6
  // destination samples from 4 source samples gives 3 × 4 ÷ 6 = 2.
  return destination > 0 ? static_cast<int>(static_cast<std::int64_t>(j) * source / destination) : 0;
}

std::optional<std::vector<MoveSlot>> PlanMove(int startX, int startY, int targetX, int targetY, int duration) {
  if (duration < 1) return std::nullopt;
  const float stepX = static_cast<float>(targetX - startX) / static_cast<float>(duration);
  const float stepY = static_cast<float>(targetY - startY) / static_cast<float>(duration);
  std::vector<MoveSlot> slots;
  slots.reserve(static_cast<std::size_t>(duration));
  for (int i = 0; i < duration; ++i) {
    // The values truncate toward zero. From x = 0 to 10 over 4 slots the step is 2.5, giving 0, 2,
    // 5 and 7, so the target itself is reached only by MoveTarget after the plan.
    slots.push_back({startX + static_cast<int>(static_cast<float>(i) * stepX),
                     startY + static_cast<int>(static_cast<float>(i) * stepY), i == 0 ? 1 : 2});
  }
  return slots;
}
