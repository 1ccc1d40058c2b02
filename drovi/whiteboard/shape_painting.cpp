#include "drovi/whiteboard/shape_painting.h"

#include <QBrush>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <cmath>

QColor QColorOfRef(ColorRef color) {
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

namespace {

// Sets the painter up for one GDI call; the destructor restores it.
class CGdiState {
 public:
  CGdiState(QPainter& painter, const CGdiPen& pen, const ColorRef* fill) : m_painter(painter) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen qpen(QColorOfRef(pen.color), std::max(1, pen.width), Qt::SolidLine, Qt::RoundCap,
              Qt::BevelJoin);
    if (pen.width <= 1) qpen.setCosmetic(true);
    painter.setPen(qpen);
    painter.setBrush(fill ? QBrush(QColorOfRef(*fill)) : QBrush(Qt::NoBrush));
    painter.setCompositionMode(pen.rop == ERasterOp::kMaskPen
                                   ? QPainter::RasterOp_SourceAndDestination
                                   : QPainter::CompositionMode_SourceOver);
  }
  ~CGdiState() { m_painter.restore(); }
  CGdiState(const CGdiState&) = delete;
  CGdiState& operator=(const CGdiState&) = delete;

 private:
  QPainter& m_painter;
};

// The pixel rectangle whose outline GDI strokes for (left, top, right, bottom):
// the last column and row inside are right - 1 and bottom - 1. Empty when the
// rectangle covers no pixel.
bool OutlineRect(const CShapeRect& rect, QRect& out) {
  const CShapeRect n = rect.Normalized();
  if (n.right - n.left < 1 || n.bottom - n.top < 1) return false;
  out = QRect(n.left, n.top, n.right - n.left - 1, n.bottom - n.top - 1);
  return true;
}

// Pens up to this width draw their strokes by stamping their disc; wider
// ones go through Qt's stroker.
constexpr int kMaxStampWidth = 16;

// The pixels of a round pen of the given width around its point, as one
// horizontal span per row.
struct SPenDisc {
  struct Span {
    int dy, left, right;
  };
  std::vector<Span> spans;

  explicit SPenDisc(int width) {
    const int low = -(width - 1) / 2;
    const int high = low + width - 1;
    const double centre = (low + high) / 2.0;
    const double radius = width / 2.0;
    for (int dy = low; dy <= high; ++dy) {
      int left = high + 1, right = low - 1;
      for (int dx = low; dx <= high; ++dx) {
        if ((dx - centre) * (dx - centre) + (dy - centre) * (dy - centre) <= radius * radius) {
          left = std::min(left, dx);
          right = std::max(right, dx);
        }
      }
      if (left <= right) spans.push_back({dy, left, right});
    }
  }
};

// A wide round pen drawn straight into the painter's picture: its disc
// stamped on every pixel of the path. Copying the pen colour and ANDing it are
// both the same however often a pixel is stamped, so the result is the pen's
// exact shape, at a fraction of the cost of stroking long freehand lines with
// round joins. False when the painter is not plainly painting an RGB32
// picture (clipping, rotation); the caller then strokes with Qt.
bool StampPolyline(QPainter& painter, const std::vector<QPoint>& points, const CGdiPen& pen) {
  auto* image = dynamic_cast<QImage*>(painter.device());
  if (!image || painter.hasClipping() ||
      (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied))
    return false;
  const QTransform transform = painter.combinedTransform();
  if (transform.type() > QTransform::TxScale) return false;
  const int width = std::max(1, qRound(pen.width * std::sqrt(std::abs(transform.m11() * transform.m22()))));
  if (width > kMaxStampWidth) return false;
  const SPenDisc disc(width);
  const QRgb color = QColorOfRef(pen.color).rgb();
  const bool mask = pen.rop == ERasterOp::kMaskPen;
  const int imageWidth = image->width();
  const int imageHeight = image->height();
  const qsizetype stride = image->bytesPerLine();
  uchar* bits = image->bits();
  auto stamp = [&](int x, int y) {
    for (const SPenDisc::Span& span : disc.spans) {
      const int row = y + span.dy;
      if (row < 0 || row >= imageHeight) continue;
      const int left = std::max(0, x + span.left);
      const int right = std::min(imageWidth - 1, x + span.right);
      auto* pixel = reinterpret_cast<QRgb*>(bits + stride * row);
      if (mask)
        for (int px = left; px <= right; ++px) pixel[px] &= color;
      else
        for (int px = left; px <= right; ++px) pixel[px] = color;
    }
  };
  // The device area a stamp may touch, so far-away strokes cost nothing.
  const QRect reach(-kMaxStampWidth, -kMaxStampWidth, imageWidth + 2 * kMaxStampWidth,
                    imageHeight + 2 * kMaxStampWidth);
  QPoint from = transform.map(QPointF(points.front())).toPoint();
  stamp(from.x(), from.y());
  for (size_t i = 1; i < points.size(); ++i) {
    const QPoint to = transform.map(QPointF(points[i])).toPoint();
    if (!reach.contains(from) && !reach.contains(to) &&
        !reach.intersects(QRect(from, to).normalized().adjusted(0, 0, 1, 1))) {
      from = to;
      continue;
    }
    // Bresenham from the last stamp to the next point.
    int x = from.x(), y = from.y();
    const int dx = std::abs(to.x() - x), dy = -std::abs(to.y() - y);
    const int sx = x < to.x() ? 1 : -1, sy = y < to.y() ? 1 : -1;
    int error = dx + dy;
    while (x != to.x() || y != to.y()) {
      const int twice = 2 * error;
      if (twice >= dy) {
        error += dy;
        x += sx;
      }
      if (twice <= dx) {
        error += dx;
        y += sy;
      }
      stamp(x, y);
    }
    from = to;
  }
  return true;
}

}  // namespace

namespace {

void PaintFigure(QPainter& painter, const CShapeRect& rect, const CGdiPen& pen, const ColorRef* fill,
                 bool ellipse) {
  QRect outline;
  if (!OutlineRect(rect, outline)) return;
  CGdiState state(painter, pen, fill);
  if (ellipse)
    painter.drawEllipse(outline);
  else
    painter.drawRect(outline);
}

}  // namespace

void PaintRectangle(QPainter& painter, const CShapeRect& rect, const CGdiPen& pen,
                    const ColorRef* fill) {
  PaintFigure(painter, rect, pen, fill, false);
}

void PaintEllipse(QPainter& painter, const CShapeRect& rect, const CGdiPen& pen,
                  const ColorRef* fill) {
  PaintFigure(painter, rect, pen, fill, true);
}

void PaintPolyline(QPainter& painter, const std::vector<QPoint>& points, const CGdiPen& pen) {
  if (points.empty()) return;
  CGdiState state(painter, pen, nullptr);
  if (points.size() == 1) {
    painter.drawPoint(points.front());
    return;
  }
  if (pen.width > 1 && StampPolyline(painter, points, pen)) return;
  painter.drawPolyline(points.data(), static_cast<int>(points.size()));
}

void PaintLine(QPainter& painter, QPoint from, QPoint to, const CGdiPen& pen) {
  CGdiState state(painter, pen, nullptr);
  painter.drawLine(from, to);
}

void PaintWrappedText(QPainter& painter, const CShapeRect& rect, const std::string& text,
                      const QFont& font, ColorRef color, bool centred) {
  const QRect box = rect.ToQRect();
  if (box.isEmpty() || text.empty()) return;
  QString content = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  content.remove(QChar('\r'));
  painter.save();
  painter.setClipRect(box, Qt::IntersectClip);
  painter.setFont(font);
  painter.setPen(QColorOfRef(color));
  painter.setBackgroundMode(Qt::TransparentMode);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  const int align = (centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop | Qt::TextWordWrap;
  painter.drawText(box, align, content);
  painter.restore();
}
