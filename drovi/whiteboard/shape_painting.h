#pragma once
// Drawing the whiteboard's shapes with a QPainter, so board files show
// the same pixels wherever they are opened: aliased, solid pens with round ends and joins, rectangles and ellipses
// that leave out their right and bottom edges, a hollow or solid brush, text
// word-wrapped inside its rectangle, and the two raster operations of the pen
// (copy) and the highlighter (the destination ANDed with the pen colour).
#include <QColor>
#include <QFont>
#include <QPoint>

#include <cstdint>
#include <string>
#include <vector>

#include "drovi/whiteboard/shape_rect.h"

class QPainter;

// A colour value 0x00BBGGRR (blue in the high byte, red in the low one).
using ColorRef = uint32_t;
inline constexpr ColorRef RgbRef(int red, int green, int blue) {
  return static_cast<ColorRef>(red) | (static_cast<ColorRef>(green) << 8) |
         (static_cast<ColorRef>(blue) << 16);
}
QColor QColorOfRef(ColorRef color);

enum class ERasterOp {
  kCopyPen,  // the pen colour replaces the pixels
  kMaskPen,  // each pixel becomes pixel AND pen colour (the highlighter)
};

struct CGdiPen {
  ColorRef color = 0;
  int width = 1;
  ERasterOp rop = ERasterOp::kCopyPen;
};

// Pen and brush with the painter's state saved and restored around each call;
// fill is null for the hollow brush.
void PaintRectangle(QPainter& painter, const CShapeRect& rect, const CGdiPen& pen,
                    const ColorRef* fill);
void PaintEllipse(QPainter& painter, const CShapeRect& rect, const CGdiPen& pen,
                  const ColorRef* fill);
void PaintPolyline(QPainter& painter, const std::vector<QPoint>& points, const CGdiPen& pen);
void PaintLine(QPainter& painter, QPoint from, QPoint to, const CGdiPen& pen);
// UTF-8 text in color on a transparent background, word-wrapped (and centred
// when centred is set) inside rect and clipped to it; CR LF and LF break lines.
void PaintWrappedText(QPainter& painter, const CShapeRect& rect, const std::string& text,
                      const QFont& font, ColorRef color, bool centred = false);
