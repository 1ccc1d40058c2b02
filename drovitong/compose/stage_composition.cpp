/*
 * Composes a time slot onto a caller-owned stage buffer in frame form. SetStage binds and checks
 * the buffer. ComposeSlot walks the slot's placements from the head and hands each visible picture
 * to Draw, which clips it and writes it row by row through the grey, transparency and raster
 * steps. Covers decides whether Clear must black out the stage first. Nothing is drawn until
 * SetStage succeeds, and m_row is scratch reused across rows and pictures.
 */
#include "drovitong/compose/stage_composition.h"

#include <algorithm>
#include <cstring>

#include "drovitong/compose/pixel_routines.h"
#include "drovitong/compose/raster_operation.h"
#include "drovitong/timeline/frame_form.h"

bool CStageComposer::SetStage(std::span<std::uint8_t> stage, int width, int height) {
  const std::size_t bytes = FrameFormBytes(width, height);
  // A failed bind empties the stage span, so later Draw and Clear calls write nothing into a
  // buffer of the wrong size.
  if (bytes == 0 || stage.size() < bytes) {
    m_stage = {};
    m_width = m_height = 0;
    return false;
  }
  // Only the frame's bytes are kept, so Clear leaves the tail of a larger buffer alone.
  m_stage = stage.first(bytes);
  m_width = width;
  m_height = height;
  return true;
}

void CStageComposer::Clear() { std::fill(m_stage.begin(), m_stage.end(), std::uint8_t{0}); }

void CStageComposer::Draw(const PlacedPicture& picture) {
  if (m_stage.empty()) return;
  const std::size_t bytes = FrameFormBytes(picture.width, picture.height);
  if (bytes == 0 || picture.pixels.size() < bytes) return;
  // Clip in 64 bits: positions come from files and user drags.
  const std::int64_t left = std::max<std::int64_t>(0, picture.x);
  const std::int64_t top = std::max<std::int64_t>(0, picture.y);
  // For example, a stage 640 wide with a picture at x = 600 and width 100 gives left 600 and right
  // 640, so 40 pixels (120 bytes) of each row are drawn.
  const std::int64_t right = std::min<std::int64_t>(m_width, std::int64_t{picture.x} + picture.width);
  const std::int64_t bottom = std::min<std::int64_t>(m_height, std::int64_t{picture.y} + picture.height);
  if (left >= right || top >= bottom) return;
  const auto rowBytes = static_cast<std::size_t>(right - left) * 3;
  // Sized to a whole stage row, which every clipped row fits, so later pictures on the same stage
  // need no resize.
  if (m_row.size() < rowBytes) m_row.resize(static_cast<std::size_t>(m_width) * 3);
  const auto pictureStride = static_cast<std::size_t>(picture.width) * 3;
  const auto stageStride = static_cast<std::size_t>(m_width) * 3;
  // left − x counts the picture columns clipped off on the left, and is 0 when the picture starts
  // on the stage.
  const auto pictureColumn = static_cast<std::size_t>(left - picture.x) * 3;
  const auto stageColumn = static_cast<std::size_t>(left) * 3;
  const bool copy = picture.rasterOperation == kRasterSrcCopy;

  for (std::int64_t stageRowFromTop = top; stageRowFromTop < bottom; ++stageRowFromTop) {
    // Both buffers keep their bottom row first.
    const std::int64_t pictureRowFromTop = stageRowFromTop - picture.y;
    // Stage row r from the top is buffer row height − 1 − r; with a height of 480, top row 0 is
    // buffer row 479.
    const auto pictureRow = static_cast<std::size_t>(picture.height - 1 - pictureRowFromTop);
    const auto stageRow = static_cast<std::size_t>(m_height - 1 - stageRowFromTop);
    const std::uint8_t* source = picture.pixels.data() + pictureRow * pictureStride + pictureColumn;
    std::uint8_t* stage = m_stage.data() + stageRow * stageStride + stageColumn;
    // The grey copy goes into m_row, so the object's own pixels are never changed.
    if (picture.grey) {
      ToGrey(m_row.data(), source, rowBytes);
      source = m_row.data();
    }
    if (picture.transparent && copy) {
      // Overlaid straight onto the stage: the stage is the background.
      OverlayBlackTransparent(stage, stage, source, rowBytes);
      continue;
    }
    // For other raster operations the overlay lands in m_row, which may already hold the grey row.
    // OverlayBlackTransparent may write in place, so its output and picture can both be m_row.
    if (picture.transparent) {
      OverlayBlackTransparent(m_row.data(), stage, source, rowBytes);
      source = m_row.data();
    }
    // SRCCOPY replaces the stage bytes under the row; any other code combines the row with them.
    if (copy)
      std::memmove(stage, source, rowBytes);
    else
      ApplyRasterOperation(picture.rasterOperation, source, stage, rowBytes);
  }
}

// Only an opaque SRCCOPY spanning the stage on both axes passes, because it overwrites every stage
// byte, so the Clear before it would be wasted.
bool CStageComposer::Covers(const PlacedPicture& picture) const {
  const std::size_t bytes = FrameFormBytes(picture.width, picture.height);
  return !m_stage.empty() && bytes != 0 && picture.pixels.size() >= bytes && !picture.transparent &&
         picture.rasterOperation == kRasterSrcCopy && picture.x <= 0 && picture.y <= 0 &&
         std::int64_t{picture.x} + picture.width >= m_width && std::int64_t{picture.y} + picture.height >= m_height;
}

void CStageComposer::ComposeSlot(const CTimeSlot& slot, EPictureRoad road) {
  // The black is laid just before the first picture, and not at all when
  // that picture hides all of it.
  bool black = false;
  for (const CActionNode& node : slot.Placements()) {
    if (node.object == nullptr) continue;
    // Hidden placements still set their object's volume, but they draw nothing and do not count as
    // the first picture.
    if (node.hidden != 0) {
      node.object->SetVolume(node.volume);
      continue;
    }
    const CPictureLease lease = node.object->PictureFor(node, road);
    if (!lease) continue;
    const PlacedPicture picture{.pixels = lease.Pixels(),
                                .width = lease.Width(),
                                .height = lease.Height(),
                                .x = node.x,
                                .y = node.y,
                                .grey = node.blackAndWhite != 0,
                                .transparent = node.transparent != 0,
                                .rasterOperation = node.rasterOperation};
    // Only the first drawn picture decides on clearing; every later picture draws over what is
    // already on the stage.
    if (!black && !Covers(picture)) Clear();
    black = true;
    Draw(picture);
  }
  // A slot with no drawable picture still leaves the stage black.
  if (!black) Clear();
}
