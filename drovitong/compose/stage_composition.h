#pragma once
// The picture of one time slot on the stage: the one composition that the
// stage view, the preview, the export and the effect renderers share.
//
// Stage and pictures are in DroviTong's frame form (frame_form.h: width ×
// height × 3 bytes, BGR, bottom row first, no padding). Positions are the
// picture's top-left corner in stage pixels, counted from the stage's top
// left; a picture partly or wholly off the stage is clipped to it.
//
// Nothing here touches an object's own picture: grey and transparency are
// worked in the composer's row buffer, so a black-and-white placement never
// leaves its object grey.
#include <cstdint>
#include <span>
#include <vector>

#include "drovitong/timeline/time_slot.h"
#include "drovitong/timeline/timeline_object.h"

// A picture to draw and how.
struct PlacedPicture {
  std::span<const std::uint8_t> pixels;  // width × height × 3
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;
  bool grey = false;
  bool transparent = false;
  std::int32_t rasterOperation = kRasterSrcCopy;
};

class CStageComposer {
 public:
  // The stage buffer must hold width × height × 3 bytes; false (and nothing
  // drawn) when it does not or a side is not positive.
  bool SetStage(std::span<std::uint8_t> stage, int width, int height);

  // Fills the stage with black.
  void Clear();

  // Draws one picture on the stage: grey into a copy when asked, overlaid
  // with pure black as transparent on the stage under its rectangle when
  // asked, then copied (SRCCOPY) or combined by its raster operation. A
  // picture whose pixels are fewer than its sides say is not drawn.
  void Draw(const PlacedPicture& picture);

  // The slot's whole picture: black, then each placement from the head (the
  // stage's earlier contents never show).
  // Every placed object takes its placement's volume; hidden placements and
  // objects without a picture (audio) draw nothing. A movie's road says
  // whether it decodes from its key frame or sequentially.
  void ComposeSlot(const CTimeSlot& slot, EPictureRoad road = EPictureRoad::kFromKeyFrame);

  int Width() const { return m_width; }
  int Height() const { return m_height; }

 private:
  // Whether drawing the picture writes every byte of the stage without
  // reading it: an opaque SRCCOPY covering the whole stage.
  bool Covers(const PlacedPicture& picture) const;

  std::span<std::uint8_t> m_stage;
  int m_width = 0;
  int m_height = 0;
  std::vector<std::uint8_t> m_row;  // one clipped row of the picture being drawn
};
