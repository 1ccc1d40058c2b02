#pragma once
// The copies both rendered effects start from: the object's picture at one
// placement, and the stage of one slot read back under it.
#include <optional>

#include "drovitong/panels/effect_renderer.h"

struct CActionNode;
class CTimelineObject;
class CTimeSlot;
class CTongProject;

// A copy of the object's picture at node, with a black screen under it of the
// same size and node's transparency. Nothing when the object has no picture
// (an audio object, a movie whose decoder failed) or the picture is not of
// the size it claims.
std::optional<EffectPictures> CopyPlacedPicture(CTimelineObject& object, const CActionNode& node);

// Composes slot on the project's stage and reads the rectangle of the
// pictures at node's position back into pictures.under (black off the
// stage). Leaves under as it is when the stage cannot be made.
void ReadBackStageUnder(const CTongProject& project, const CTimeSlot& slot, const CActionNode& node,
                        EffectPictures& pictures);
