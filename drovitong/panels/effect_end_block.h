#pragma once
// A rendered end effect's two ends on the UI thread, free of widgets, as
// for the start effects: the pictures are taken as copies first, and the
// finished block is put in afterwards in one step, so nothing of the
// document changes unless the block exists.
#include <cstdint>
#include <memory>
#include <optional>

#include "drovitong/panels/effect_renderer.h"

class CTimelineObject;
class CTongProject;

// Copies of the object's picture at slot c and of the stage behind it:
// slot c composed without the object, the rectangle at its placement read
// back (black off the stage). Nothing when the object is not placed at c
// or has no picture (an audio object, a movie whose decoder failed).
std::optional<EffectPictures> TakeEndEffectPictures(CTongProject& project, CTimelineObject& object,
                                                    std::int32_t c);

// Puts an opened block of effect's fps frames in at slot c: the object's
// earlier entries at c (not its first) go, its placements from c are
// hidden up to the next move start, effects 6–8 move it fps slots later
// and its start 4 quarters, and it gets the entry 50 + effect at c. The
// block sits at the object's position at c, one frame a slot, with start
// round(c ÷ (fps × 0.25)), length 4 and its name. Null, nothing changed,
// when the object is not placed at c or the block is refused.
CTimelineObject* PutEndEffectBlock(CTongProject& project, CTimelineObject& object, int effect, std::int32_t c,
                                   std::unique_ptr<CTimelineObject> block);
