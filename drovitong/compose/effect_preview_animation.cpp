/*
 * Animates a preview of a picture effect one tick at a time. SetEffect picks the effect and
 * restarts at step 0. Each Tick writes one frame into work from the picture and the previous
 * picture, then advances the step, wrapping after the effect's round. Fades and zooms take Ratio,
 * moves draw the picture at an offset, and unfolds draw a stretched copy centred. Other codes
 * copy, grey or raster-combine the pictures.
 */
#include "drovitong/compose/effect_preview_animation.h"

#include <algorithm>
#include <cstring>

#include "drovitong/compose/pixel_routines.h"
#include "drovitong/compose/raster_operation.h"
#include "drovitong/compose/stage_composition.h"
#include "drovitong/timeline/frame_form.h"

namespace {

struct Direction {
  int dx, dy;  // −1, 0 or 1: where the picture comes from
};

// Moves 4–11 come in from: right, left, top, bottom, top left, bottom
// right, bottom left, top right.
Direction MoveFrom(int effect) {
  static constexpr Direction kFrom[] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, 1}, {-1, 1}, {1, -1}};
  // effect must be 4 to 11, which is indexed from 0.
  return kFrom[effect - 4];
}

// Rounds up, so a partial last step still takes a tick.
int Ticks(int length) { return (length + CEffectPreviewAnimation::kMoveStep - 1) / CEffectPreviewAnimation::kMoveStep; }

// Nearest-neighbour stretch of a frame-form picture to width × height.
void Stretch(std::span<const std::uint8_t> from, int fromWidth, int fromHeight, std::vector<std::uint8_t>& to,
             int width, int height) {
  to.resize(FrameFormBytes(width, height));
  for (int y = 0; y < height; ++y) {
    // The source row is y × fromHeight / height in 64 bits. For example, stretching 100 rows to
    // 40, y 39 takes row 97.
    const int sy = static_cast<int>(static_cast<std::int64_t>(y) * fromHeight / height);
    for (int x = 0; x < width; ++x) {
      const int sx = static_cast<int>(static_cast<std::int64_t>(x) * fromWidth / width);
      std::memcpy(to.data() + (static_cast<std::size_t>(y) * width + x) * 3,
                  from.data() + (static_cast<std::size_t>(sy) * fromWidth + sx) * 3, 3);
    }
  }
}

}  // namespace

void CEffectPreviewAnimation::SetEffect(int effect) {
  m_effect = effect;
  m_step = 0;
}

float CEffectPreviewAnimation::Ratio() const {
  switch (m_effect) {
    case 1:
    case 2:
      // Steps 0 to kRatioSteps give a ratio rising from 0 to 1.
      return static_cast<float>(m_step) / kRatioSteps;
    case 51:
    case 52:
      return static_cast<float>(kRatioSteps - m_step) / kRatioSteps;
    case 3:
      // The ratio falls from 1 to 0 over steps 0 to kRatioSteps. It then rises from 0 at step
      // kRatioSteps + 1 back to 1 at step 2 × kRatioSteps + 1, the last step of its round.
      return m_step <= kRatioSteps ? static_cast<float>(kRatioSteps - m_step) / kRatioSteps
                                   : static_cast<float>(m_step - kRatioSteps - 1) / kRatioSteps;
    default:
      return 1.0f;
  }
}

bool CEffectPreviewAnimation::Tick(std::span<const std::uint8_t> picture, std::span<const std::uint8_t> previous,
                                   std::span<std::uint8_t> work, int width, int height) {
  const std::size_t bytes = FrameFormBytes(width, height);
  // Nothing is written when the size is zero or any buffer is shorter than one frame.
  if (bytes == 0 || picture.size() < bytes || previous.size() < bytes || work.size() < bytes) return false;
  const std::uint8_t* pic = picture.data();
  const std::uint8_t* prev = previous.data();
  std::uint8_t* out = work.data();
  CStageComposer stage;
  // Moves and unfolds draw onto this stage, which writes into work.
  stage.SetStage(work, width, height);
  // How many ticks one round of the effect lasts; the step wraps after it.
  int round = 1;
  const int e = m_effect;
  if (e == 1 || e == 2 || e == 51 || e == 52) {
    round = kRatioSteps + 1;
    // Effects 1 and 51 pass both pictures to Blend; effects 2 and 52 pass only the picture to
    // Scale.
    if (e == 1 || e == 51)
      Blend(out, pic, prev, bytes, Ratio());
    else
      Scale(out, pic, bytes, Ratio());
  } else if (e == 3) {
    round = 2 * (kRatioSteps + 1);
    // The first half of the round scales the previous picture, and the second half scales the new
    // one.
    Scale(out, m_step <= kRatioSteps ? prev : pic, bytes, Ratio());
  } else if ((e >= 4 && e <= 11) || e == 55) {
    // From the far edge to the picture's place (55: from its place out to
    // the right), kMoveStep pixels a tick.
    const Direction from = e == 55 ? Direction{1, 0} : MoveFrom(e);
    // span is the width for a horizontal move, the height for a vertical one, and the larger of
    // the two for a diagonal.
    const int span = std::max(from.dx != 0 ? width : 0, from.dy != 0 ? height : 0);
    round = Ticks(span) + 1;
    const int travelled = std::min(span, m_step * kMoveStep);
    // left is the distance still to go. Moving in from the right over 320 pixels, step 0 draws at
    // x 320 and the last step at x 0. Effect 55 runs the other way, outward from 0.
    const int left = e == 55 ? travelled : span - travelled;
    std::memcpy(out, prev, bytes);
    stage.Draw({.pixels = picture, .width = width, .height = height, .x = from.dx * left, .y = from.dy * left});
  } else if ((e >= 12 && e <= 14) || (e >= 56 && e <= 58)) {
    // Unfold from nothing to the whole picture, or shrink the other way,
    // centred; across (height changes), down (width changes) or both.
    const bool grow = e <= 14;
    const int kind = grow ? e - 12 : e - 56;
    // kind 0 changes only the height, kind 1 only the width, and kind 2 both.
    const bool heightChanges = kind != 1, widthChanges = kind != 0;
    round = std::max(heightChanges ? Ticks(height) : 0, widthChanges ? Ticks(width) : 0) + 1;
    // When shrinking, the size counts down from the round's largest at step 0, and is clamped at
    // 0.
    const int change = grow ? m_step * kMoveStep : std::max(0, (round - 1 - m_step) * kMoveStep);
    const int w = widthChanges ? std::min(width, change) : width;
    const int h = heightChanges ? std::min(height, change) : height;
    std::memcpy(out, prev, bytes);
    // At zero size only the previous picture shows.
    if (w > 0 && h > 0) {
      Stretch(picture, width, height, m_stretched, w, h);
      stage.Draw({.pixels = m_stretched, .width = w, .height = h, .x = (width - w) / 2, .y = (height - h) / 2});
    }
  } else if (e == 53) {
    // Effect 53 shows the previous picture unchanged.
    std::memcpy(out, prev, bytes);
  } else if (e == 59) {
    ToGrey(out, pic, bytes);
  } else if (e >= 60 && e <= 67) {
    std::memcpy(out, prev, bytes);
    // Effects 60 to 67 pass codes 10 to 17 to EndEffectRasterOperation, combining the picture into
    // a copy of the previous one.
    ApplyRasterOperation(EndEffectRasterOperation(e - 50), pic, out, bytes);
  } else {
    // Any other effect shows the picture unchanged, with a round of 1, so the step stays at 0.
    std::memcpy(out, pic, bytes);
  }
  m_step = (m_step + 1) % round;
  return true;
}
