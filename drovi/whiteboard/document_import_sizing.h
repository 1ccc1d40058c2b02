#pragma once
// The size a document page takes on the board and where the page lies in
// that picture. Pure arithmetic over the page size in points.
#include <QRect>
#include <QSize>
#include <QSizeF>

#include <optional>

// How a document's pages become board pictures.
enum class EPageFit {
  // Word and Excel: 581 wide for a page taller than wide, 892 otherwise;
  // the height follows the page's shape.
  kDocumentWidth,
  // PowerPoint: a 640 × 480 picture, the slide fitted inside on white.
  kSlide,
  // HWP: the page at 96 dots per inch.
  kDpi96,
};

inline constexpr int kPortraitPictureWidth = 581;
inline constexpr int kLandscapePictureWidth = 892;
inline constexpr int kSlidePictureWidth = 640;
inline constexpr int kSlidePictureHeight = 480;

struct SPagePlacement {
  // The whole board picture.
  QSize picture;
  // Where the page is drawn inside it, at its full rendered size; the
  // rendering may reach past the picture's bottom when the page is cut.
  QRect page;
};

// The placement of a page of pageSize points, or nothing when the page has no
// positive size. Pictures are cut at kMaxBoardPictureSide on either side.
std::optional<SPagePlacement> PlacePage(const QSizeF& pageSize, EPageFit fit);
