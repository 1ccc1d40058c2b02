#pragma once
// One action entry of a timeline object: where on the timeline it starts,
// was moved, or had an effect applied. Every object owns a list whose first
// entry exists from construction; the file keeps each entry's code, slot
// number and text.
#include <cstdint>
#include <string>

struct ActionEntry {
  static constexpr const char* kFirstText = "시작하기";
  static constexpr std::int32_t kCodeConstructed = 0;
  static constexpr std::int32_t kCodePlaced = 1;
  static constexpr std::int32_t kCodeMovedOrVolume = 100;
  static constexpr std::int32_t kCodeEndEffectBase = 50;

  std::int32_t code = kCodeConstructed;
  std::int32_t slotNumber = 0;
  std::string text = kFirstText;

  bool operator==(const ActionEntry&) const = default;
};
