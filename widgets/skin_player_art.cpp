#include "widgets/skin_player_art.h"

#include <QPainterPath>
#include <QPolygonF>

namespace {

const QColor kBar(0x2D, 0x2D, 0x2D);
const QColor kGlyph(0xDC, 0xDC, 0xDC);
const QColor kAccent(0x00, 0xC8, 0xC8);
const QColor kPageGrey(0xD4, 0xD8, 0xDC);

void Play(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(kGlyph);
  p.drawPolygon(QPolygonF({QPointF(3, 2), QPointF(10, 6), QPointF(3, 10)}));
}

void Pause(QPainter& p) {
  p.fillRect(QRectF(3, 2, 2.5, 8), kGlyph);
  p.fillRect(QRectF(7, 2, 2.5, 8), kGlyph);
}

// Four corners pointing outwards.
void FullScreen(QPainter& p) {
  p.setPen(QPen(kGlyph, 1.2));
  p.setBrush(Qt::NoBrush);
  for (const QPointF& corner : {QPointF(2, 2), QPointF(10, 2), QPointF(10, 10), QPointF(2, 10)}) {
    const qreal dx = corner.x() < 6 ? 3 : -3;
    const qreal dy = corner.y() < 6 ? 3 : -3;
    p.drawLine(corner, corner + QPointF(dx, 0));
    p.drawLine(corner, corner + QPointF(0, dy));
  }
}

void Speaker(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(kGlyph);
  p.drawPolygon(QPolygonF({QPointF(1, 4.5), QPointF(3.5, 4.5), QPointF(7, 1.5), QPointF(7, 10.5),
                           QPointF(3.5, 7.5), QPointF(1, 7.5)}));
  p.setPen(QPen(kGlyph, 1));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(5.5, 3.5, 5, 5), -60 * 16, 120 * 16);
}

// The tag button (a label with its hole) at x 0..11 and the thumbnail button
// (three small frames) from x 21.
void TagStrip(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(kGlyph);
  p.drawPolygon(QPolygonF({QPointF(1, 3), QPointF(8, 3), QPointF(11, 6), QPointF(8, 9), QPointF(1, 9)}));
  p.setBrush(kBar);
  p.drawEllipse(QPointF(8, 6), 1.2, 1.2);
  for (int i = 0; i < 3; ++i) p.fillRect(QRectF(21 + i * 3, 3 + (i % 2), 2, 6), kGlyph);
}

// Two bars on a dark disc; the corners stay black so the engine leaves them
// out when it lays the mark over the picture.
void PauseMark(QPainter& p, const QRectF& all) {
  p.fillRect(all, Qt::black);
  p.setPen(QPen(kAccent, 3));
  p.setBrush(QColor(0x20, 0x20, 0x20));
  p.drawEllipse(all.adjusted(4, 4, -4, -4));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xF0, 0xF0, 0xF0));
  p.drawRoundedRect(QRectF(24, 20, 9, 32), 2, 2);
  p.drawRoundedRect(QRectF(39, 20, 9, 32), 2, 2);
}

// A pointing hand, the index finger's tip at the hot spot's side.
void Hand(QPainter& p) {
  QPainterPath hand;
  hand.moveTo(6, 1);
  hand.lineTo(9, 1);
  hand.lineTo(9, 10);
  hand.lineTo(18, 11);
  hand.lineTo(19, 22);
  hand.lineTo(16, 27);
  hand.lineTo(7, 27);
  hand.lineTo(2, 18);
  hand.lineTo(2, 14);
  hand.lineTo(6, 16);
  hand.closeSubpath();
  p.setPen(QPen(Qt::black, 1.2));
  p.setBrush(Qt::white);
  p.drawPath(hand);
  p.drawLine(QPointF(12, 11), QPointF(12, 16));
  p.drawLine(QPointF(15, 11.5), QPointF(15, 16));
}

}  // namespace

void DrawPlayerGlyph(QPainter& painter, const SkinPicture& row) {
  const QRectF all(0, 0, row.width, row.height);
  painter.fillRect(all, row.id == 166 ? kPageGrey : kBar);
  switch (row.id) {
    case 201: PauseMark(painter, all); break;
    case 202: Play(painter); break;
    case 203: Pause(painter); break;
    case 204: FullScreen(painter); break;
    case 205: Speaker(painter); break;
    case 206: TagStrip(painter); break;
    case 166: Hand(painter); break;
    default: break;
  }
}
