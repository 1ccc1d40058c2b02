/*
 * Makes the two copies a rendered effect starts from. CopyPlacedPicture copies the object's
 * picture at one placement and fills `under` with black of the same size. ReadBackStageUnder may
 * then overwrite `under` with the composed slot at the placement's rectangle. The copy must come
 * first, since the read-back uses the width and height it sets.
 */
#include "drovitong/panels/effect_picture_copy.h"

#include <cstdint>
#include <vector>

#include "drovitong/compose/stage_composition.h"
#include "drovitong/document/tong_project.h"
#include "drovitong/timeline/frame_form.h"

std::optional<EffectPictures> CopyPlacedPicture(CTimelineObject& object, const CActionNode& node) {
  EffectPictures pictures;
  pictures.transparent = node.transparent != 0;
  {
    // The lease lives only in this block, so the picture is held just while its pixels are copied.
    CPictureLease lease = object.PictureFor(node);
    if (!lease || FrameFormBytes(lease.Width(), lease.Height()) != lease.Pixels().size()) return std::nullopt;
    pictures.width = lease.Width();
    pictures.height = lease.Height();
    pictures.object.assign(lease.Pixels().begin(), lease.Pixels().end());
  }
  // `under` is zero bytes, black, until ReadBackStageUnder fills it.
  pictures.under.assign(pictures.object.size(), 0);
  return pictures;
}

void ReadBackStageUnder(const CTongProject& project, const CTimeSlot& slot, const CActionNode& node,
                        EffectPictures& pictures) {
  const int w = project.Settings().width;
  const int h = project.Settings().height;
  std::vector<std::uint8_t> stage(FrameFormBytes(w, h));
  CStageComposer composer;
  // When the stage cannot be set up, it returns before touching `under`, which stays black.
  if (!composer.SetStage(stage, w, h)) return;
  composer.Clear();
  composer.ComposeSlot(slot);
  ReadBackRectangle(stage, w, h, node.x, node.y, pictures.width, pictures.height, pictures.under);
}
