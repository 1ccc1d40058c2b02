#include "drovi/whiteboard/shape_painting.h"

#include <QBrush>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QString>

#include <algorithm>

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
              Qt::RoundJoin);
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

}  // namespace

void PaintRectangle(QPainter& painter, const CShapeRect& rect, const CGdiPen& pen,
                    const ColorRef* fill) {
  QRect outline;
  if (!OutlineRect(rect, outline)) return;
  CGdiState state(painter, pen, fill);
  painter.drawRect(outline);
}

void PaintEllipse(QPainter& painter, const CShapeRect& rect, const CGdiPen& pen,
                  const ColorRef* fill) {
  QRect outline;
  if (!OutlineRect(rect, outline)) return;
  CGdiState state(painter, pen, fill);
  painter.drawEllipse(outline);
}

void PaintPolyline(QPainter& painter, const std::vector<QPoint>& points, const CGdiPen& pen) {
  if (points.empty()) return;
  CGdiState state(painter, pen, nullptr);
  if (points.size() == 1) {
    painter.drawPoint(points.front());
    return;
  }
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
