/*
 * Builds a clip's 160 x 100 list thumbnail. A 24-bit bottom-up picture is sampled by nearest
 * neighbour into an RGB image, then the title is drawn over it in unantialiased yellow text. A
 * picture whose view has no bits leaves the image black under the title.
 */
#include "drovi/editing/clip_thumbnail.h"

#include <QFont>
#include <QPainter>
#include <QString>

#include <vector>

#include "drovi/editing/dib_picture.h"
#include "drovi/editing/running_positions.h"
#include "platform/fonts.h"

namespace {

constexpr int kTitlePixelSize = 12;

void ScaleInto(const ConstDibPicture& picture, QImage& thumbnail) {
  std::vector<int> columns;
  std::vector<int> rows;
  // Indexed by thumbnail x and y, each entry is the source column or row sampled.
  RunningPositions(picture.width, kClipThumbnailWidth, columns);
  RunningPositions(picture.height, kClipThumbnailHeight, rows);
  for (int y = 0; y < kClipThumbnailHeight; ++y) {
    const uint8_t* from = picture.Row(rows[static_cast<size_t>(y)]);
    uint8_t* to = thumbnail.scanLine(y);
    for (int x = 0; x < kClipThumbnailWidth; ++x) {
      const uint8_t* pixel = from + static_cast<size_t>(columns[static_cast<size_t>(x)]) * kDibPixelBytes;
      // The picture's pixels are stored blue, green, red; they are swapped into RGB888 order.
      to[3 * x] = pixel[2];
      to[3 * x + 1] = pixel[1];
      to[3 * x + 2] = pixel[0];
    }
  }
}

}  // namespace

QImage MakeClipThumbnail(std::span<const uint8_t> picture, int width, int height, const std::string& title) {
  QImage thumbnail(kClipThumbnailWidth, kClipThumbnailHeight, QImage::Format_RGB888);
  // Black first, so a missing picture still gives a full image for the title.
  thumbnail.fill(Qt::black);
  const ConstDibPicture view = ViewDibPicture(picture, width, height);
  if (view.bits != nullptr) ScaleInto(view, thumbnail);
  QPainter painter(&thumbnail);
  QFont font(QString::fromUtf8(KoreanFontFamily()));
  font.setPixelSize(kTitlePixelSize);
  // Whole pixels in the title's colour, as the list's other texts.
  font.setStyleStrategy(QFont::NoAntialias);
  painter.setFont(font);
  painter.setPen(QColor(255, 255, 0));
  // Only the glyphs are painted; the thumbnail shows around them.
  painter.setBackgroundMode(Qt::TransparentMode);
  painter.drawText(QRect(kClipTitleX, kClipTitleY, kClipThumbnailWidth - kClipTitleX,
                         kClipThumbnailHeight - kClipTitleY),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QString::fromStdString(title));
  return thumbnail;
}
