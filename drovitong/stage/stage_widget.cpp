/*
 * Draws the stage area and turns mouse and arrow-key input into move requests. Events pass through
 * a CStageDrag holding a copy of the widget's StageGeometry. When a release or arrow key yields a
 * position, the widget repaints and emits MoveRequested. Frames arrive as frame-form bytes and
 * become QImage copies, and SetStageSize resets geometry, selection and frame together.
 */
#include "drovitong/stage/stage_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

#include "drovitong/timeline/frame_form.h"

namespace {

// A COLORREF keeps red in its low byte: 0x00FFFF gives red 255, green 255, blue 0.
QColor FromColorref(std::uint32_t colorref) {
  return QColor(static_cast<int>(colorref & 0xFF), static_cast<int>((colorref >> 8) & 0xFF),
                static_cast<int>((colorref >> 16) & 0xFF));
}

StagePoint PointOf(const QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  return {point.x(), point.y()};
}

}  // namespace

QImage FrameFormToImage(std::span<const std::uint8_t> pixels, int width, int height) {
  const std::size_t bytes = FrameFormBytes(width, height);
  if (bytes == 0 || pixels.size() < bytes) return {};
  // This QImage wraps the caller's bytes without copying, each row width × 3 bytes; mirrored
  // returns the top-down copy that outlives the span.
  const QImage bottomUp(pixels.data(), width, height, static_cast<qsizetype>(width) * 3, QImage::Format_BGR888);
  return bottomUp.mirrored(false, true);
}

CStageWidget::CStageWidget(QWidget* parent) : QWidget(parent), m_drag(m_geometry) {
  setFocusPolicy(Qt::ClickFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CStageWidget::SetStageSize(int width, int height) {
  // The drag keeps its own copy of the geometry, so it must be handed the new one; an old
  // selection and frame no longer fit the new size.
  m_geometry = {.width = width, .height = height};
  m_drag.SetGeometry(m_geometry);
  m_drag.ClearSelection();
  m_frame = QImage();
  setMinimumHeight(m_geometry.AreaHeight());
  update();
}

void CStageWidget::ShowFrame(std::span<const std::uint8_t> pixels) {
  m_frame = FrameFormToImage(pixels, m_geometry.width, m_geometry.height);
  update();
}

void CStageWidget::SelectPlacement(int x, int y, int pictureWidth, int pictureHeight) {
  m_drag.Select(m_geometry.SelectionOf(x, y, pictureWidth, pictureHeight));
  update();
}

void CStageWidget::ClearSelection() {
  m_drag.ClearSelection();
  update();
}

void CStageWidget::SetBusy(bool busy) {
  m_drag.SetBusy(busy);
  update();
}

void CStageWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), FromColorref(StageGeometry::kBackground));
  const StagePoint origin = m_geometry.Origin();
  if (!m_frame.isNull())
    painter.drawImage(origin.x, origin.y, m_frame);
  else if (m_geometry.width > 0 && m_geometry.height > 0)
    painter.fillRect(origin.x, origin.y, m_geometry.width, m_geometry.height, Qt::black);
  if (const auto& selection = m_drag.Selection()) {
    QPen pen(FromColorref(StageGeometry::kSelectionColour), StageGeometry::kSelectionPen);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(QPoint(selection->left, selection->top), QPoint(selection->right, selection->bottom)));
  }
}

void CStageWidget::mousePressEvent(QMouseEvent* event) {
  // Only the left button starts a drag or takes focus; ClickFocus with setFocus lets arrow keys
  // reach the widget afterwards.
  if (event->button() != Qt::LeftButton) return;
  setFocus();
  if (m_drag.Press(PointOf(event))) update();
}

void CStageWidget::mouseMoveEvent(QMouseEvent* event) {
  if (m_drag.Move(PointOf(event), (event->buttons() & Qt::LeftButton) != 0)) update();
}

void CStageWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (const auto position = m_drag.Release(PointOf(event))) {
    update();
    emit MoveRequested(position->x, position->y);
  }
}

void CStageWidget::keyPressEvent(QKeyEvent* event) {
  int dx = 0, dy = 0;
  switch (event->key()) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Down: dy = 1; break;
    // Keys other than arrows go on to QWidget's handling.
    default: QWidget::keyPressEvent(event); return;
  }
  if (const auto position = m_drag.Arrow(dx, dy)) {
    update();
    emit MoveRequested(position->x, position->y);
  }
}
