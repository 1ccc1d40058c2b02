/*
 * Draws each frame of the rendered start and end effects into a caller's buffer, and copies a
 * rectangle out of a composed stage. Each render call first checks the frame against its effect's
 * frame count and every buffer against the frame-form size. It then takes one ratio from
 * EffectRatio and either blends or scales whole pictures with the pixel routines, or draws the
 * object stretched over the under picture. Rows are counted from the top and turned into the
 * bottom-first storage order by RowOffset.
 */
#include "drovitong/panels/effect_renderer.h"

#include <algorithm>
#include <cstring>

#include "drovitong/compose/pixel_routines.h"
#include "drovitong/panels/effect_math.h"
#include "drovitong/timeline/frame_form.h"

namespace {

// The byte count must be nonzero, and object, under and out must each hold exactly that many
// bytes, so later copies never read or write past any of them.
bool Sized(const EffectPictures& pictures, std::span<std::uint8_t> out) {
  const std::size_t bytes = FrameFormBytes(pictures.width, pictures.height);
  return bytes > 0 && pictures.object.size() == bytes && pictures.under.size() == bytes && out.size() == bytes;
}

// The storage row of a row counted from the top.
std::size_t RowOffset(int topRow, int width, int height) {
  // Storage holds the bottom row first, so top row t is stored row height − 1 − t. With width 10
  // and height 4, top row 0 starts at 3 × 10 × 3 = 90. The factors are widened to size_t before
  // multiplying.
  return static_cast<std::size_t>(height - 1 - topRow) * static_cast<std::size_t>(width) * 3;
}

// The under picture with the object stretched to drawWidth × drawHeight
// centred over it.
void DrawStretched(const EffectPictures& pictures, int drawWidth, int drawHeight, std::span<std::uint8_t> out) {
  const int w = pictures.width;
  const int h = pictures.height;
  // The whole under picture goes down first, so everything outside the drawn rectangle shows it;
  // the object then overwrites its rectangle opaquely.
  std::copy(pictures.under.begin(), pictures.under.end(), out.begin());
  const int left = CentredOffset(w, drawWidth);
  const int top = CentredOffset(h, drawHeight);
  for (int j = 0; j < drawHeight; ++j) {
    // Drawn row j takes its object row from NearestSource over the full height and lands at row
    // top + j of the output.
    const std::uint8_t* source = pictures.object.data() + RowOffset(NearestSource(j, h, drawHeight), w, h);
    std::uint8_t* row = out.data() + RowOffset(top + j, w, h);
    for (int i = 0; i < drawWidth; ++i)
      std::memcpy(row + 3 * (left + i), source + 3 * NearestSource(i, w, drawWidth), 3);
  }
}

}  // namespace

// Effects 1, 2, 12, 13 and 14 take fps frames and effect 3 takes two fps (30 at 15 fps). Every
// other index gives 0, which the render calls and PutStartEffectBlock refuse.
int StartEffectFrameCount(int effect, int fps) {
  switch (effect) {
    case 1: case 2: case 12: case 13: case 14: return fps;
    case 3: return 2 * fps;
    default: return 0;
  }
}

// Effects 1, 2, 6, 7 and 8 take fps frames; any other index gives 0.
int EndEffectFrameCount(int effect, int fps) {
  switch (effect) {
    case 1: case 2: case 6: case 7: case 8: return fps;
    default: return 0;
  }
}

bool RenderStartEffectFrame(int effect, int frame, int fps, const EffectPictures& pictures,
                            std::span<std::uint8_t> out) {
  // The count check also rejects every index the switch has no case for. Nothing is written before
  // it, so out stays untouched on false.
  if (frame < 0 || frame >= StartEffectFrameCount(effect, fps) || !Sized(pictures, out)) return false;
  const std::size_t bytes = out.size();
  const float r = EffectRatio(frame, fps);
  switch (effect) {
    case 1:
      if (pictures.transparent)
        BlendBlackTransparent(out.data(), pictures.object.data(), pictures.under.data(), bytes, r);
      else
        Blend(out.data(), pictures.object.data(), pictures.under.data(), bytes, r);
      break;
    case 2: Scale(out.data(), pictures.object.data(), bytes, r); break;
    case 3:
      // Effect 3's first fps frames darken the under picture by 1 − r, and the rest brighten the
      // object with the ratio restarted; at fps 10, frame 13 uses EffectRatio(3, 10).
      if (frame < fps)
        Scale(out.data(), pictures.under.data(), bytes, 1.0f - r);
      else
        Scale(out.data(), pictures.object.data(), bytes, EffectRatio(frame - fps, fps));
      break;
    // 12 unfolds the height at full width, 13 the width at full height, 14 both.
    case 12: DrawStretched(pictures, pictures.width, UnfoldSize(r, pictures.height), out); break;
    case 13: DrawStretched(pictures, UnfoldSize(r, pictures.width), pictures.height, out); break;
    case 14:
      DrawStretched(pictures, UnfoldSize(r, pictures.width), UnfoldSize(r, pictures.height), out);
      break;
  }
  return true;
}

bool RenderEndEffectFrame(int effect, int frame, int fps, const EffectPictures& pictures,
                          std::span<std::uint8_t> out) {
  if (frame < 0 || frame >= EndEffectFrameCount(effect, fps) || !Sized(pictures, out)) return false;
  const std::size_t bytes = out.size();
  const float r = EffectRatio(frame, fps);
  switch (effect) {
    // Towards the background: the background is the picture arriving.
    case 1: Blend(out.data(), pictures.under.data(), pictures.object.data(), bytes, r); break;
    // Fade out scales the object by 1 − r, the reverse of start effect 2.
    case 2: Scale(out.data(), pictures.object.data(), bytes, 1.0f - r); break;
    // 6, 7 and 8 shrink the height, the width or both through ShrinkSize, with the background as
    // the under picture.
    case 6: DrawStretched(pictures, pictures.width, ShrinkSize(r, pictures.height), out); break;
    case 7: DrawStretched(pictures, ShrinkSize(r, pictures.width), pictures.height, out); break;
    case 8:
      DrawStretched(pictures, ShrinkSize(r, pictures.width), ShrinkSize(r, pictures.height), out);
      break;
  }
  return true;
}

void ReadBackRectangle(std::span<const std::uint8_t> stage, int stageWidth, int stageHeight, int x, int y,
                       int width, int height, std::span<std::uint8_t> out) {
  // Out is zeroed first so the off-stage part stays black, and a size mismatch leaves it all
  // black.
  std::fill(out.begin(), out.end(), std::uint8_t{0});
  if (out.size() != FrameFormBytes(width, height) || stage.size() != FrameFormBytes(stageWidth, stageHeight))
    return;
  // Columns are clipped to the stage: with x = −5, width 20 and stageWidth 100, left is 5 and
  // right 20, so 15 pixels from stage column 0 land at out column 5.
  const int left = std::max(0, -x);
  const int right = std::min(width, stageWidth - x);
  // A rectangle wholly left or right of the stage copies nothing.
  if (left >= right) return;
  for (int row = 0; row < height; ++row) {
    const int stageRow = y + row;
    // Rows above or below the stage stay black.
    if (stageRow < 0 || stageRow >= stageHeight) continue;
    const std::uint8_t* source = stage.data() + RowOffset(stageRow, stageWidth, stageHeight) + 3 * (x + left);
    std::uint8_t* target = out.data() + RowOffset(row, width, height) + 3 * left;
    std::memcpy(target, source, 3 * static_cast<std::size_t>(right - left));
  }
}
