/*
 * Paints one clip cell: the thumbnail 10 pixels in with a cyan frame, the shared gradient badge
 * 100 pixels down with the transition name over it, and a red border when selected. The badge is
 * drawn on first use and shared by every cell.
 */
#include "drovi/editing/clip_cell.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QString>

#include "platform/fonts.h"

namespace {

constexpr int kInset = 10;  // thumbnail and badge start 10 pixels into the cell
constexpr int kBadgeTop = 100;
// 3 pixels below the badge's top, so the name sits on the 20-pixel badge.
constexpr int kNameTop = 103;
constexpr int kNamePixelSize = 11;

QImage DrawBadge() {
  QImage badge(kTransitionBadgeWidth, kTransitionBadgeHeight, QImage::Format_RGB888);
  QPainter painter(&badge);
  QLinearGradient shade(0, 0, 0, kTransitionBadgeHeight);
  shade.setColorAt(0.0, QColor(70, 90, 140));
  shade.setColorAt(1.0, QColor(20, 30, 60));
  painter.fillRect(badge.rect(), shade);
  painter.setPen(QColor(140, 160, 210));
  painter.drawRect(0, 0, kTransitionBadgeWidth - 1, kTransitionBadgeHeight - 1);
  return badge;
}

}  // namespace

const QImage& TransitionBadge() {
  // Function-local static: drawn on the first call and returned to every later one.
  static const QImage badge = DrawBadge();
  return badge;
}

void DrawClipCell(QPainter& painter, int x, int y, const QImage& thumbnail, const std::string& transitionName,
                  bool selected) {
  // save and restore leave the caller's pen, brush and font as they were once the cell is drawn.
  painter.save();
  const QRect picture(x + kInset, y, thumbnail.width(), thumbnail.height());
  painter.drawImage(picture.topLeft(), thumbnail);
  QPen frame(Qt::cyan, 2);
  frame.setJoinStyle(Qt::MiterJoin);
  painter.setPen(frame);
  painter.setBrush(Qt::NoBrush);
  // Pulled in one pixel per side so the 2-pixel pen lies over the thumbnail's border pixels.
  painter.drawRect(picture.adjusted(1, 1, -1, -1));
  painter.drawImage(QPoint(x + kInset, y + kBadgeTop), TransitionBadge());
  QFont font(QString::fromUtf8(KoreanFontFamily()));
  font.setPixelSize(kNamePixelSize);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(x + kInset, y + kNameTop, kTransitionBadgeWidth, kClipCellHeight - kNameTop),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, QString::fromStdString(transitionName));
  if (selected) {
    QPen red(Qt::red, 3);
    red.setJoinStyle(Qt::MiterJoin);
    painter.setPen(red);
    // The 181 x 120 cell becomes 178 x 117 from (x+1, y+1), keeping the 3-pixel frame at the
    // cell's edge.
    painter.drawRect(QRect(x, y, kClipCellWidth, kClipCellHeight).adjusted(1, 1, -2, -2));
  }
  painter.restore();
}
