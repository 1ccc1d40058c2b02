#pragma once
// The edges of a movie's sound as an outside decoder hears them: where
// sound begins and ends in decoded samples. Made for sources with a known
// onset (a click at sample 0 and a steady tone after it) so a test can tell
// a late start or a lost tail.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// frames of stereo sound: a full-scale click on frame 0, then a tone at hz
// (amplitude 12000) to the end.
std::vector<std::int16_t> ClickThenTone(std::size_t frames, double hz);

// The first frame whose left or right sample reaches threshold; the frame
// count when none does.
std::size_t FirstFrameAtLeast(std::span<const std::int16_t> stereo, int threshold);
