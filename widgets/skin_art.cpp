/*
 * Renders one skin-table row into a picture. DrawSkinPicture fills it with the page grey, turns
 * antialiasing on, and picks a drawer by the row's kind: slider thumb, track, plain or toggle
 * button, panel, cursor, or a player glyph. Buttons and panels take a Face for their state, draw a
 * rounded gradient plate with DrawPlate, then a caption in a bold 12-pixel font or an icon that
 * DrawIcon scales into its box. All drawers share the one painter. Some of them switch
 * antialiasing off for pixel-exact fills and do not switch it back on.
 */
#include "widgets/skin_art.h"

#include <algorithm>

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "platform/fonts.h"
#include "widgets/skin_player_art.h"

namespace {

// The face of one button state: gradient, border and caption colours, and
// how far the content is pushed down and right.
struct Face {
  // shift is added to both x and y of the content box. Only the pressed faces set it to 1, so
  // their caption or icon sinks by one pixel.
  QColor top;
  QColor bottom;
  QColor border;
  QColor text;
  int shift;
};

// Every picture is filled with this colour first. It also forms the background of the tracks.
const QColor kPageGrey(0xD4, 0xD8, 0xDC);

// Toggle kinds share the plain button faces: TogglePressed uses the pressed face, both toggle
// hovers use the hover face, and ToggleDisabled uses the disabled face. Every other kind,
// including the normal and toggle-normal kinds, falls to the default face.
Face ButtonFace(ESkinKind kind) {
  switch (kind) {
    case ESkinKind::kButtonPressed:
    case ESkinKind::kTogglePressed:
      return {QColor(0x2B, 0x46, 0x66), QColor(0x3D, 0x5F, 0x85), QColor(0x17, 0x29, 0x3F), QColor(0xE3, 0xEA, 0xF2), 1};
    case ESkinKind::kButtonHover:
    case ESkinKind::kToggleOffHover:
    case ESkinKind::kToggleOnHover:
      return {QColor(0x86, 0xAB, 0xD3), QColor(0x57, 0x80, 0xAD), QColor(0xF2, 0xC1, 0x4E), Qt::white, 0};
    case ESkinKind::kButtonDisabled:
    case ESkinKind::kToggleDisabled:
      return {QColor(0xB4, 0xB9, 0xBF), QColor(0xA2, 0xA8, 0xAF), QColor(0x8A, 0x90, 0x97), QColor(0xE4, 0xE6, 0xE9), 0};
    default:
      return {QColor(0x5E, 0x83, 0xAB), QColor(0x3A, 0x5B, 0x80), QColor(0x24, 0x3C, 0x58), Qt::white, 0};
  }
}

// Any kind that is not a panel state gets the default face. Only the pressed panel shifts its
// content.
Face PanelFace(ESkinKind kind) {
  switch (kind) {
    case ESkinKind::kPanelPressed:
      return {QColor(0xB9, 0xC2, 0xCC), QColor(0xCD, 0xD4, 0xDB), QColor(0x4E, 0x58, 0x63), QColor(0x33, 0x3D, 0x47), 1};
    case ESkinKind::kPanelHover:
      return {QColor(0xFF, 0xFF, 0xFF), QColor(0xE6, 0xEC, 0xF2), QColor(0xE0, 0xA8, 0x2E), QColor(0x24, 0x3C, 0x58), 0};
    case ESkinKind::kPanelDisabled:
      return {QColor(0xD0, 0xD3, 0xD7), QColor(0xC4, 0xC8, 0xCC), QColor(0xA0, 0xA6, 0xAC), QColor(0xA0, 0xA6, 0xAC), 0};
    default:
      return {QColor(0xF2, 0xF4, 0xF6), QColor(0xDC, 0xE1, 0xE6), QColor(0x8A, 0x93, 0x9C), QColor(0x24, 0x3C, 0x58), 0};
  }
}

// The gradient runs straight down the rect. The outline is inset by half a pixel so the 1-pixel
// pen is centred on whole pixels and stays inside the picture. For a 30-wide plate, the border is
// stroked at x 0.5 and 29.5 and covers pixel columns 0 and 29.
void DrawPlate(QPainter& painter, const QRectF& rect, const Face& face, qreal radius) {
  QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
  gradient.setColorAt(0, face.top);
  gradient.setColorAt(1, face.bottom);
  painter.setPen(QPen(face.border, 1));
  painter.setBrush(gradient);
  painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

// Icons are drawn in units from −10 to 10 around the box centre. The scale makes a 20-unit square
// fit the box's shorter side, so a 24 × 30 box gives s = 1.2. save and restore keep this
// transform, pen and brush from reaching the caller. kNone draws nothing.
void DrawIcon(QPainter& painter, ESkinIcon icon, const QRectF& box, const QColor& ink) {
  painter.save();
  painter.translate(box.center());
  const qreal s = std::min(box.width(), box.height()) / 20.0;
  painter.scale(s, s);
  switch (icon) {
    case ESkinIcon::kPen: {
      // A pencil lying from bottom left to top right.
      painter.rotate(-45);
      painter.setPen(QPen(ink, 1.2));
      painter.setBrush(QColor(0xF2, 0xC1, 0x4E));
      painter.drawRect(QRectF(-6, -2.5, 11, 5));
      painter.setBrush(QColor(0xE8, 0xC9, 0xA0));
      painter.drawPolygon(QPolygonF({QPointF(-6, -2.5), QPointF(-10, 0), QPointF(-6, 2.5)}));
      painter.setBrush(QColor(0xD9, 0x5B, 0x5B));
      painter.drawRect(QRectF(5, -2.5, 3, 5));
      break;
    }
    case ESkinIcon::kFill: {
      // A tipped bucket with a drop.
      painter.setPen(QPen(ink, 1.4));
      painter.setBrush(QColor(0xF4, 0xF6, 0xF8));
      painter.drawPolygon(QPolygonF({QPointF(-7, -3), QPointF(1, -8), QPointF(6, 1), QPointF(-2, 6)}));
      // The drop is filled without an outline. The bucket before it keeps the ink pen.
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(0x3F, 0x8F, 0xD8));
      painter.drawEllipse(QPointF(7, 6), 2.2, 3.0);
      break;
    }
    case ESkinIcon::kHighlighter: {
      // A broad marker with a yellow felt tip.
      painter.rotate(-45);
      painter.setPen(QPen(ink, 1.2));
      painter.setBrush(QColor(0xF4, 0xF6, 0xF8));
      painter.drawRect(QRectF(-5, -3.5, 10, 7));
      painter.setBrush(QColor(0xF5, 0xE0, 0x2A));
      painter.drawPolygon(QPolygonF({QPointF(-5, -3.5), QPointF(-9, -1.5), QPointF(-9, 1.5), QPointF(-5, 3.5)}));
      break;
    }
    case ESkinIcon::kLine:
      painter.setPen(QPen(ink, 1.6));
      painter.drawLine(QPointF(-7, 7), QPointF(7, -7));
      break;
    case ESkinIcon::kBox:
      painter.setPen(QPen(ink, 1.6));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(QRectF(-7, -5, 14, 10));
      break;
    case ESkinIcon::kCircle:
      painter.setPen(QPen(ink, 1.6));
      painter.setBrush(Qt::NoBrush);
      painter.drawEllipse(QPointF(0, 0), 7, 6);
      break;
    case ESkinIcon::kNone: break;
  }
  painter.restore();
}

// A cursor: a small cross at the hot spot (0, 0) and the tool's icon beside it.
void DrawCursor(QPainter& painter, const SkinPicture& row) {
  // The cross is drawn without antialiasing so each arm stays a solid one-pixel line from the hot
  // spot. The icon box starts at (6, 6) and is 8 pixels smaller than the row. A 32 × 32 cursor
  // gives a 24 × 24 box and a scale of 1.2.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(Qt::black, 1));
  painter.drawLine(0, 0, 6, 0);
  painter.drawLine(0, 0, 0, 6);
  painter.setRenderHint(QPainter::Antialiasing, true);
  DrawIcon(painter, row.icon, QRectF(6, 6, row.width - 8, row.height - 8), Qt::black);
}

// The size is set in pixels, not points, so the caption's height does not depend on the screen's
// resolution. A new font is built on each call.
QFont CaptionFont() {
  QFont font(QString::fromUtf8(KoreanFontFamily()));
  font.setPixelSize(12);
  font.setBold(true);
  return font;
}

// The content box is the plate moved by face.shift. A toggle then sets aside a lamp at its left.
// The lamp's centre sits 9 pixels into the content, and the caption area starts 14 pixels in. On
// an 80-wide toggle, the caption is centred over x 14 to 80, or 15 to 81 when pressed.
void DrawButton(QPainter& painter, const SkinPicture& row, bool toggle) {
  const Face face = ButtonFace(row.kind);
  const QRectF plate(0, 0, row.width, row.height);
  DrawPlate(painter, plate, face, 4);
  QRectF content = plate.translated(face.shift, face.shift);
  if (toggle) {
    // The lamp: green when on, dark when off, grey when disabled.
    QColor lamp(0x33, 0x3B, 0x44);
    // OffNormal and OffHover fall through every test and keep the dark lamp.
    if (row.kind == ESkinKind::kToggleOnNormal || row.kind == ESkinKind::kToggleOnHover)
      lamp = QColor(0x5C, 0xE0, 0x5C);
    else if (row.kind == ESkinKind::kTogglePressed)
      lamp = QColor(0x9C, 0xD8, 0x9C);
    else if (row.kind == ESkinKind::kToggleDisabled)
      lamp = QColor(0xC6, 0xCA, 0xCF);
    const qreal r = 3.5;
    const QPointF centre(content.left() + 9, content.center().y());
    painter.setPen(QPen(face.border, 1));
    painter.setBrush(lamp);
    painter.drawEllipse(centre, r, r);
    content.setLeft(content.left() + 14);
  }
  // A caption takes precedence over the icon. The icon box keeps a 3-pixel margin inside the
  // content.
  if (row.caption != nullptr) {
    painter.setFont(CaptionFont());
    painter.setPen(face.text);
    painter.drawText(content, Qt::AlignCenter, QString::fromUtf8(row.caption));
  } else {
    DrawIcon(painter, row.icon, content.adjusted(3, 3, -3, -3), face.text);
  }
}

// The icon takes an 18-pixel-high strip from y 2, inset 5 pixels on each side, and sinks with the
// pressed shift. The well frame below is drawn after the icon and with antialiasing off.
void DrawPanel(QPainter& painter, const SkinPicture& row) {
  const Face face = PanelFace(row.kind);
  DrawPlate(painter, QRectF(0, 0, row.width, row.height), face, 3);
  const QRectF iconBox = QRectF(5, 2, row.width - 10, 18).translated(face.shift, face.shift);
  DrawIcon(painter, row.icon, iconBox, face.text);
  // The well the page paints its colour into; left empty here.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(face.border, 1));
  painter.setBrush(Qt::white);
  painter.drawRect(QRect(QPoint(kPanelWellLeft - 1, kPanelWellTop - 1), QPoint(kPanelWellRight - 1, kPanelWellBottom - 1)));
}

// Three fills make the thumb: a one-pixel dark border, the body inside it, and a 2 × 2 highlight
// at (2, 2).
void DrawThumb(QPainter& painter, const SkinPicture& row) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  const QRect all(0, 0, row.width, row.height);
  painter.fillRect(all, QColor(0x1E, 0x2A, 0x36));
  painter.fillRect(all.adjusted(1, 1, -1, -1), QColor(0xF2, 0x8C, 0x28));
  painter.fillRect(QRect(2, 2, 2, 2), QColor(0xFF, 0xD0, 0x9A));
}

// One routine serves both orientations. along is the track's length, across its thickness, and
// span maps them to x and y, or to y and x. Both QPoint corners are inclusive. For a 200 × 20
// horizontal track, middle is 10. The groove fills rows 8 to 11 over x 4 to 195, and the white
// line fills row 12. Ticks sit at x 8, 18, …, 188 in rows 14 and 15.
void DrawTrack(QPainter& painter, const SkinPicture& row, bool horizontal) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(QRect(0, 0, row.width, row.height), kPageGrey);
  // The groove runs through the middle, 4 pixels from each end.
  const int across = horizontal ? row.height : row.width;
  const int along = horizontal ? row.width : row.height;
  const int middle = across / 2;
  auto span = [&](int a0, int a1, int c0, int c1, const QColor& colour) {
    const QRect rect = horizontal ? QRect(QPoint(a0, c0), QPoint(a1, c1)) : QRect(QPoint(c0, a0), QPoint(c1, a1));
    painter.fillRect(rect, colour);
  };
  span(4, along - 5, middle - 2, middle + 1, QColor(0x4A, 0x55, 0x60));
  span(4, along - 5, middle + 2, middle + 2, Qt::white);
  for (int a = 8; a < along - 5; a += 10) span(a, a, middle + 4, middle + 5, QColor(0x8A, 0x93, 0x9C));
}

}  // namespace

// A kind with no case leaves the picture plain grey. The painter is ended before the image is
// returned, so all drawing is finished on the copy that leaves.
QImage DrawSkinPicture(const SkinPicture& row) {
  QImage image(row.width, row.height, QImage::Format_RGB32);
  image.fill(kPageGrey);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  switch (row.kind) {
    case ESkinKind::kSliderThumb: DrawThumb(painter, row); break;
    case ESkinKind::kTrackHorizontal: DrawTrack(painter, row, true); break;
    case ESkinKind::kTrackVertical: DrawTrack(painter, row, false); break;
    case ESkinKind::kButtonNormal:
    case ESkinKind::kButtonPressed:
    case ESkinKind::kButtonHover:
    case ESkinKind::kButtonDisabled: DrawButton(painter, row, false); break;
    case ESkinKind::kToggleOffNormal:
    case ESkinKind::kToggleOnNormal:
    case ESkinKind::kTogglePressed:
    case ESkinKind::kToggleOffHover:
    case ESkinKind::kToggleOnHover:
    case ESkinKind::kToggleDisabled: DrawButton(painter, row, true); break;
    case ESkinKind::kPanelNormal:
    case ESkinKind::kPanelPressed:
    case ESkinKind::kPanelHover:
    case ESkinKind::kPanelDisabled: DrawPanel(painter, row); break;
    case ESkinKind::kCursor: DrawCursor(painter, row); break;
    case ESkinKind::kPlayerGlyph: DrawPlayerGlyph(painter, row); break;
  }
  painter.end();
  return image;
}
