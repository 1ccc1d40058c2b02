/*
 * Maps five drawing tools to skin pictures and turns each picture into a 32-pixel cursor masked
 * against the page grey. Any other tool gets the arrow.
 */
#include "drovi/pages/whiteboard/whiteboard_cursors.h"

#include <QBitmap>
#include <QPixmap>

#include "drovi/whiteboard/shape.h"
#include "widgets/skin_bitmaps.h"

namespace {

// The page grey the cursor pictures are drawn on, which becomes transparent.
const QColor kCursorBackground(0xD4, 0xD8, 0xDC);
constexpr int kCursorSide = 32;

}  // namespace

int ToolCursorPicture(uint32_t tool) {
  switch (tool) {
    case kShapePen: return 890;
    case kShapeLine: return 891;
    case kShapeBox: return 892;
    case kShapeEllipse: return 893;
    case kShapeHighlighter: return 894;
    default: return 0;
  }
}

QCursor ToolCursor(uint32_t tool) {
  const int picture = ToolCursorPicture(tool);
  if (picture == 0) return QCursor(Qt::ArrowCursor);
  const QImage image = SkinBitmap(ESkinProgram::kDrovi, picture, QSize(kCursorSide, kCursorSide));
  QPixmap pixmap = QPixmap::fromImage(image);
  pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(kCursorBackground.rgb(), Qt::MaskInColor)));
  // The hot spot is the picture's top-left corner.
  return QCursor(pixmap, 0, 0);
}
