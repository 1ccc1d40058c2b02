#pragma once
// The effect panel's lists and the texts its commands write: the start
// effects (list 1034) and the end effects (list 1035) with the action-entry
// text each leaves and the name of the picture block a rendered one makes.
// Texts are kept byte for byte, trailing blanks included: stored documents
// carry them.
#include <cstdint>
#include <span>
#include <string>

inline constexpr const char* kDeleteActionQuestion = "설정된 액션을 삭제 합니다.";
inline constexpr const char* kVolumeTextFormat = "볼륨:%d";
inline constexpr const char* kVolumeTextPrefix = "볼륨:";
inline constexpr const char* kMoveTextPrefix = "위치 이동 :";
inline constexpr int kVolumeMarker = 100;
inline constexpr int kFullVolume = 16;

enum class EEffectKind {
  kNone,        // index 0
  kRendered,    // a picture block of one (or two) seconds
  kMove,        // asks dialog 150 for a target and a duration
  kField,       // placement fields up to the next move
};

struct StartEffect {
  const char* listText;
  const char* actionText;   // the object's first entry's new text
  const char* blockFormat;  // "%s" is the object's name; null when nothing is rendered
  EEffectKind kind;
};

struct EndEffect {
  const char* listText;
  const char* actionText;
  const char* blockFormat;
  EEffectKind kind;
};

// Index 0 … 14 and 0 … 17, index 0 doing nothing.
std::span<const StartEffect> StartEffects();
std::span<const EndEffect> EndEffects();
// The entry, or null for an index outside the list.
const StartEffect* FindStartEffect(int index);
const EndEffect* FindEndEffect(int index);
// The end effect's action code: 50 + index.
std::int32_t EndEffectCode(int index);
// The block name of an effect for an object's name.
std::string EffectBlockName(const char* format, const std::string& objectName);
