#pragma once
// The transitions a clip can end with: their ids and the display names that
// the movie list shows and the project file stores with the clip.
#include <cstdint>

inline constexpr uint32_t kTransitionNone = 0;
inline constexpr uint32_t kTransitionFadeThroughDark = 1;
inline constexpr uint32_t kTransitionDissolve = 2;
inline constexpr uint32_t kFirstGeometricTransition = 3;
inline constexpr uint32_t kLastTransition = 18;

// The display name of an id 0..18 (UTF-8); empty for any other id.
const char* TransitionDisplayName(uint32_t id);

// Ids 3..18: built by the sweep of the transition stepper.
constexpr bool IsGeometricTransition(uint32_t id) { return id >= kFirstGeometricTransition && id <= kLastTransition; }
