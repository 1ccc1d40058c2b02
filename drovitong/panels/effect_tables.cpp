/*
 * Holds the start and end effect lists as constant tables indexed by effect number, and looks
 * entries up by index. It also derives an end effect's action code and a rendered block's name.
 * Only entries of kind kRendered carry a blockFormat; the others leave it null.
 */
#include "drovitong/panels/effect_tables.h"

#include <array>

#include "drovitong/timeline/action_entry.h"

namespace {

constexpr EEffectKind R = EEffectKind::kRendered;
constexpr EEffectKind M = EEffectKind::kMove;
constexpr EEffectKind F = EEffectKind::kField;

// Rendered entries sit at 1, 2, 3, 12, 13 and 14, the indices StartEffectFrameCount gives frames
// for.
constexpr std::array<StartEffect, 15> kStartEffects{{
    {"효과없음", "", nullptr, EEffectKind::kNone},
    {"겹쳐서 나타남", "이전 화면과 겹쳐지면서 나타남", "겹쳐서나타남[%s]", R},
    {"페이드 인", "점차 밝아짐 (페이드인)", "페이드인[%s]", R},
    {"페이드 아웃->인", "이전 화면 어두워지고 밝아짐 (페이드아웃 페이드인)", "페이드아웃인[%s]", R},
    {"우측->좌측", "우측에서 수평으로 이동 나타남", nullptr, M},
    {"좌측->우측", "좌측에서 수평으로 이동 나타남", nullptr, M},
    {"위->아래", "위에서 수직으로 내려옴", nullptr, M},
    {"아래->위", "아래에서 수직으로 올라옴", nullptr, M},
    {"좌상 -> 우하", "좌측 상단에서 대각선으로 나타남", nullptr, M},
    {"우하 -> 좌상", "우측 하단에서 대각선으로 나타남", nullptr, M},
    {"좌하 -> 우상", "좌측 하단에서 대각선으로 나타남", nullptr, M},
    {"우상 -> 좌하", "우측 상단에서 대각선으로 나타남", nullptr, M},
    {"수평펴기", "수평으로 펴지면서 나타남", "수평펴지기[%s]", R},
    {"수직펴기", "수직으로 펴지면서 나타남", "수직펴지기[%s]", R},
    {"펴지기", "점차 커지면서 나타남 ", "펴지기[%s]", R},
}};

// Rendered entries sit at 1, 2, 6, 7 and 8, matching the indices EndEffectFrameCount gives frames
// for.
constexpr std::array<EndEffect, 18> kEndEffects{{
    {"효과없음", "", nullptr, EEffectKind::kNone},
    {"겹지면서 사라짐", "뒷배경과 겹치면서 어두워짐 (페이드 아웃)", "페이드아웃 겹치기[%s]", R},
    {"페이드 아웃", "점차 어두워짐 (페이드 아웃)", "페이드아웃[%s]", R},
    {"감추기", "감추기 (보이지 않기)", nullptr, F},
    {"보이기", "보이기", nullptr, F},
    {"이동하기", "이동 하기", nullptr, M},
    {"수평줄이기", "수평으로 작아지기", "수평감추기[%s]", R},
    {"수직줄이기", "수직줄이기", "수직감추기[%s]", R},
    {"작아지기", "작아지기", "펴지기[%s]", R},
    {"흑백 전환", "흑백 칼라 전환 ", nullptr, F},
    {"DESINVERT", "DESTINATION INVERT ", nullptr, F},
    {"SRCPAINT", "SOURCE PAINT ", nullptr, F},
    {"SRCERASE", "SOURCE ERASE ", nullptr, F},
    {"SRCAND", "SOURCE AND ", nullptr, F},
    {"PATINVERT", "PAINT INVERT ", nullptr, F},
    {"NOTSRCERASE", "NOT SOURCE ERASE", nullptr, F},
    {"NOTSRCCOPY", "NOT SOURCE COPY", nullptr, F},
    {"MERGEPAINT", "MERGE PAINT", nullptr, F},
}};

}  // namespace

std::span<const StartEffect> StartEffects() { return kStartEffects; }
std::span<const EndEffect> EndEffects() { return kEndEffects; }

// Negative and too-large indices both give null.
const StartEffect* FindStartEffect(int index) {
  return index >= 0 && index < static_cast<int>(kStartEffects.size()) ? &kStartEffects[index] : nullptr;
}

const EndEffect* FindEndEffect(int index) {
  return index >= 0 && index < static_cast<int>(kEndEffects.size()) ? &kEndEffects[index] : nullptr;
}

// There is no range check: any index is added to the base.
std::int32_t EndEffectCode(int index) { return ActionEntry::kCodeEndEffectBase + index; }

// A null format gives an empty name. Only the first "%s" is replaced, so "X[%s]" with "abc" gives
// "X[abc]", and a "%s" inside the object's name stays as it is.
std::string EffectBlockName(const char* format, const std::string& objectName) {
  std::string name = format != nullptr ? format : "";
  const auto at = name.find("%s");
  if (at != std::string::npos) name.replace(at, 2, objectName);
  return name;
}
