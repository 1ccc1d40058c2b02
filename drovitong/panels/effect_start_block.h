#pragma once
// A rendered start effect's two ends on the UI thread, free of widgets. The
// pictures are taken as copies first (so a worker may render from them while
// the document goes on); the finished block is put in afterwards in one
// step, so nothing of the document changes unless the block exists.
#include <cstdint>
#include <memory>
#include <optional>

#include "drovitong/panels/effect_renderer.h"

class CTimelineObject;
class CTongProject;

// Copies of the object's picture in its first slot s and of the previous
// screen under it: slot s − 1 composed on the stage, the rectangle at the
// object's placement read back (black off the stage), or black when s is
// the first slot. Nothing when the object is not placed or has no picture
// (an audio object, a movie whose decoder failed).
std::optional<EffectPictures> TakeStartEffectPictures(CTongProject& project, CTimelineObject& object);

// Puts an opened block of effect's frames in: the object moves fps slots
// (2 × fps for effect 3) later and its start 4 (8) quarters; the block
// sits at the object's position from s, one frame a slot, with the object's
// transparency, start round(s ÷ (fps × 0.25)), length 4 (8) and its name;
// the object's first entry takes the effect's text. Null, nothing changed,
// when the object is not placed or the block is refused.
CTimelineObject* PutStartEffectBlock(CTongProject& project, CTimelineObject& object, int effect,
                                     std::unique_ptr<CTimelineObject> block);
