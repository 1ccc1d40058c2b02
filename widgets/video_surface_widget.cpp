/*
 * Keeps the latest frame it is handed and paints it stretched over the whole widget, or fills
 * black while the frame is null, as after Clear.
 */
#include "widgets/video_surface_widget.h"

#include <QPainter>

CVideoSurfaceWidget::CVideoSurfaceWidget(QWidget* parent) : QWidget(parent) {
  // Each paint covers every pixel, so Qt need not erase the widget first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CVideoSurfaceWidget::ShowFrame(const QImage& frame) {
  m_frame = frame;
  update();
}

void CVideoSurfaceWidget::Clear() {
  m_frame = QImage();
  update();
}

void CVideoSurfaceWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (m_frame.isNull()) {
    painter.fillRect(rect(), Qt::black);
    return;
  }
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(rect(), m_frame);
}
