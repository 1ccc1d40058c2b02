/*
 * Turns a page size in points into a board picture size and the rectangle the rendered page takes
 * inside it, for one of three fits. PlacePage rounds both sides to whole points and rejects a page
 * with a side that rounds to zero. It then sizes the picture by a fixed width, by a fixed slide
 * box, or at 96 dots per inch. Cut keeps the picture within the board's limit, while the page
 * rectangle keeps its full size.
 */
#include "drovi/whiteboard/document_import_sizing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "drovi/whiteboard/board_model.h"

namespace {

// Points rounded to whole units; sizes below one point count as none.
int64_t WholePoints(double points) { return std::llround(std::min(points, 1.0e7)); }

// Clamps a side into [1, kMaxBoardPictureSide], so the picture is never empty and never larger
// than the board allows, whatever the page.
int Cut(int64_t side) {
  return static_cast<int>(std::clamp<int64_t>(side, 1, kMaxBoardPictureSide));
}

}  // namespace

std::optional<SPagePlacement> PlacePage(const QSizeF& pageSize, EPageFit fit) {
  // The test is written as a negation so that a NaN side, which compares false, is rejected too.
  if (!(pageSize.width() > 0) || !(pageSize.height() > 0)) return std::nullopt;
  const int64_t width = WholePoints(pageSize.width());
  const int64_t height = WholePoints(pageSize.height());
  // A side under half a point, such as 0.4 points, rounds to 0 here and gives no placement.
  if (width <= 0 || height <= 0) return std::nullopt;

  switch (fit) {
    case EPageFit::kDocumentWidth: {
      // Example: an A4 page of 595 × 842 points is portrait, so it becomes 581 wide and 842 × 581
      // / 595 = 822 high; turned to 842 × 595 it becomes 892 wide and 630 high.
      const int64_t pictureWidth = height > width ? kPortraitPictureWidth : kLandscapePictureWidth;
      const int64_t pictureHeight = std::max<int64_t>(1, height * pictureWidth / width);
      return SPagePlacement{{Cut(pictureWidth), Cut(pictureHeight)},
                            {0, 0, static_cast<int>(pictureWidth),
                             static_cast<int>(std::min<int64_t>(pictureHeight, INT32_MAX / 2))}};
    }
    case EPageFit::kSlide: {
      // The larger of the two shrinks decides; the other side is centred.
      int64_t fittedWidth = kSlidePictureWidth;
      // The page is fitted by width first; a 960 × 540 slide gives 360 high, placed at top (480 −
      // 360) / 2 = 60.
      int64_t fittedHeight = height * kSlidePictureWidth / width;
      // At full width the page is too tall, so it is fitted by height instead: a 540 × 720 page
      // becomes 480 high and 540 × 480 / 720 = 360 wide, with left at 140.
      if (fittedHeight > kSlidePictureHeight) {
        fittedHeight = kSlidePictureHeight;
        fittedWidth = width * kSlidePictureHeight / height;
      }
      fittedWidth = std::max<int64_t>(1, fittedWidth);
      fittedHeight = std::max<int64_t>(1, fittedHeight);
      const int left = static_cast<int>((kSlidePictureWidth - fittedWidth) / 2);
      const int top = static_cast<int>((kSlidePictureHeight - fittedHeight) / 2);
      return SPagePlacement{{kSlidePictureWidth, kSlidePictureHeight},
                            {left, top, static_cast<int>(fittedWidth),
                             static_cast<int>(fittedHeight)}};
    }
    case EPageFit::kDpi96: {
      // Converts 72 points per inch to 96 dots, rounding down: 595 × 842 points become 793 × 1122
      // pixels.
      const int64_t pictureWidth = std::max<int64_t>(1, width * 96 / 72);
      const int64_t pictureHeight = std::max<int64_t>(1, height * 96 / 72);
      return SPagePlacement{{Cut(pictureWidth), Cut(pictureHeight)},
                            {0, 0, static_cast<int>(std::min<int64_t>(pictureWidth, INT32_MAX / 2)),
                             static_cast<int>(std::min<int64_t>(pictureHeight, INT32_MAX / 2))}};
    }
  }
  // Reached only for a fit value outside the named cases.
  return std::nullopt;
}
