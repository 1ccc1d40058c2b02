/*
 * Scales the pair of preview pictures to the preview size by nearest neighbour, and turns a scaled
 * picture into a top-down QImage for painting.
 */
#include "drovi/editing/transition_preview_pictures.h"

#include <algorithm>
#include <cstddef>

#include "drovi/editing/dib_picture.h"
#include "drovi/editing/running_positions.h"
#include "media/dib_image.h"

CTransitionPreviewPictures::CTransitionPreviewPictures(const CDibImage& a, const CDibImage& b)
    : m_a(ScaleDibPicture(a, kTransitionPreviewWidth, kTransitionPreviewHeight)),
      m_b(ScaleDibPicture(b, kTransitionPreviewWidth, kTransitionPreviewHeight)) {
  // The pair is either both scaled or both empty.
  if (m_a.empty() || m_b.empty()) {
    m_a.clear();
    m_b.clear();
  }
}

std::vector<uint8_t> ScaleDibPicture(const CDibImage& picture, int width, int height) {
  // Only non-empty 24-bit pictures of positive size are scaled. Anything else gives an empty
  // vector.
  if (picture.IsEmpty() || picture.BitCount() != 24 || picture.Width() <= 0 || picture.Height() <= 0 ||
      width <= 0 || height <= 0)
    return {};
  const ConstDibPicture source{picture.Bits(), picture.Width(), picture.Height(),
                               static_cast<uint32_t>(picture.Stride())};
  std::vector<uint8_t> scaled(DibPictureBytes(width, height), 0);
  const DibPicture target = ViewDibPicture(std::span<uint8_t>(scaled), width, height);
  std::vector<int> columns;
  std::vector<int> rows;
  // Here the span is the source size and the count is the destination size, so destination x
  // samples source column position(x). For example, 292 columns into 146 take columns 0, 2, 4 and
  // so on.
  RunningPositions(source.width, width, columns);
  RunningPositions(source.height, height, rows);
  for (int y = 0; y < height; ++y) {
    // A running sum may round up to the far edge; it stays inside.
    const uint8_t* from = source.Row(std::min(rows[static_cast<size_t>(y)], source.height - 1));
    uint8_t* to = target.Row(y);
    for (int x = 0; x < width; ++x) {
      const int column = std::min(columns[static_cast<size_t>(x)], source.width - 1);
      std::copy_n(from + static_cast<size_t>(column) * kDibPixelBytes, kDibPixelBytes,
                  to + static_cast<size_t>(x) * kDibPixelBytes);
    }
  }
  return scaled;
}

QImage TransitionPreviewImage(std::span<const uint8_t> picture) {
  const ConstDibPicture view = ViewDibPicture(picture, kTransitionPreviewWidth, kTransitionPreviewHeight);
  if (view.bits == nullptr) return {};
  // The QImage only wraps the view's bytes. Format_BGR888 matches the DIB's blue, green, red byte
  // order.
  const QImage bottomUp(view.bits, view.width, view.height, static_cast<qsizetype>(view.stride),
                        QImage::Format_BGR888);
  // The vertical flip turns the bottom-up rows into top-down rows in a new image that owns its own
  // data.
  return bottomUp.mirrored(false, true);  // a copy in its own rows
}
